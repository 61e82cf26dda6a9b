// Files found by fuzzing the opening of the settings store: each one is moved aside for a fresh
// store, as any file that is not a usable settings database, instead of leaving the game with
// settings in memory only at every launch.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SettingsStoreFindings : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sp-findings-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(dir, error);
    }
    // Opens the store, expects the bad file moved aside with one error line naming why, and a
    // working store on disk in its place.
    void ExpectMovedAsideFor(const std::string& why, const std::vector<std::pair<std::string, int>>& kept = {}) {
        CaptureLogSink log;
        {
            auto store = SettingsStore::Open(path);
            EXPECT_TRUE(store->Persistent());
            EXPECT_EQ(store->All(), kept);
            store->SetInt("Muted", 1);
        }
        EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].severity, Severity::Error);
        EXPECT_NE(log.lines[0].text.find("moved it to"), std::string::npos) << log.lines[0].text;
        EXPECT_NE(log.lines[0].text.find(why), std::string::npos) << log.lines[0].text;
        auto reopened = SettingsStore::Open(path);
        EXPECT_EQ(reopened->GetInt("Muted"), 1);
        for (const auto& [key, value] : kept) EXPECT_EQ(reopened->GetInt(key, -1), value) << key;
    }
    void SetHeaderBytes(size_t offset, std::string_view bytes) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path dir;
    std::string path;
};

TEST_F(SettingsStoreFindings, AFileOfAnUnsupportedFormatIsMovedAside) {
    SettingsStore::Open(path)->SetInt("LastPlayedLevel", 2);
    // Offset 44 holds the schema format number, 1 to 4; the fuzzer's file had 0xdf72a7eb.
    SetHeaderBytes(44, "\xdf\x72\xa7\xeb");
    ExpectMovedAsideFor("unsupported file format");
}

// SQLite opens a file read-only when its header's write version (offset 18) is newer than it
// knows: the settings could be read at every launch but never saved again. The fuzzer's file
// had 254 there.
TEST_F(SettingsStoreFindings, AFileThatOpensReadOnlyOnAWritableDiskIsMovedAsideWithItsSettings) {
    {
        auto store = SettingsStore::Open(path);
        store->SetInt("LastPlayedLevel", 3);
        store->SetInt("FirstTimeLoaded", 1);
    }
    SetHeaderBytes(18, "\xfe");
    ExpectMovedAsideFor("opens read-only though the disk is writable", {{"FirstTimeLoaded", 1}, {"LastPlayedLevel", 3}});
}

TEST_F(SettingsStoreFindings, AFileWhoseSchemaNeedsACollationWeLackIsMovedAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto compare = [](void*, int n1, const void* a, int n2, const void* b) {
        return std::string(static_cast<const char*>(a), n1).compare(std::string(static_cast<const char*>(b), n2));
    };
    ASSERT_EQ(sqlite3_create_collation(db, "theirs", SQLITE_UTF8, nullptr, compare), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x TEXT); CREATE INDEX i ON t(x COLLATE theirs); INSERT INTO t VALUES('a')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ExpectMovedAsideFor("no such collation sequence");
}

// The fuzzer's file had two bytes of an index entry swapped: quick_check found nothing, the
// settings loaded, and every write failed as a malformed database image. Here the index's copy
// of a key differs from the table's.
TEST_F(SettingsStoreFindings, AFileWhoseIndexDisagreesWithItsTableIsMovedAside) {
    {
        auto store = SettingsStore::Open(path);
        store->SetInt("FirstTimeLoaded", 1);
        store->SetInt("LastPlayedLevel", 3);
        store->SetInt("Muted", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const int indexPage = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const int pageSize = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);  // the last connection: the WAL is folded back into the file

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t begin = static_cast<size_t>(indexPage - 1) * static_cast<size_t>(pageSize);
    const size_t at = bytes.find("Muted", begin);
    ASSERT_TRUE(at != std::string::npos && at < begin + static_cast<size_t>(pageSize));
    SetHeaderBytes(at + 4, "e");  // "Mutee" still sorts last, so the index looks well formed
    ExpectMovedAsideFor("row 3 missing from index");
}

} // namespace
