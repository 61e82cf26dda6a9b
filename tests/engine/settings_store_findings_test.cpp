// Files found by fuzzing the opening of the settings store: each one is moved aside for a fresh
// store, as any file that is not a usable settings database, instead of leaving the game with
// settings in memory only at every launch.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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
    void ExpectMovedAsideFor(const std::string& why) {
        CaptureLogSink log;
        {
            auto store = SettingsStore::Open(path);
            EXPECT_TRUE(store->Persistent());
            EXPECT_TRUE(store->All().empty());
            store->SetInt("Muted", 1);
        }
        EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].severity, Severity::Error);
        EXPECT_NE(log.lines[0].text.find("moved it to"), std::string::npos) << log.lines[0].text;
        EXPECT_NE(log.lines[0].text.find(why), std::string::npos) << log.lines[0].text;
        EXPECT_EQ(SettingsStore::Open(path)->GetInt("Muted"), 1);
    }
    fs::path dir;
    std::string path;
};

TEST_F(SettingsStoreFindings, AFileOfAnUnsupportedFormatIsMovedAside) {
    SettingsStore::Open(path)->SetInt("LastPlayedLevel", 2);
    // Offset 44 holds the schema format number, 1 to 4; the fuzzer's file had 0xdf72a7eb.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(44);
    const char format[4] = {'\xdf', '\x72', '\xa7', '\xeb'};
    file.write(format, 4);
    file.close();
    ExpectMovedAsideFor("unsupported file format");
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

} // namespace
