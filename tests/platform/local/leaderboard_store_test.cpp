// The local leaderboards on disk: every report survives a restart, boards stay apart, ids full
// of SQL come back verbatim, and a damaged or foreign file is moved aside and replaced as the
// settings store does it; a store that cannot be opened keeps the session's scores in memory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/local/leaderboard_store.h"

#include "as_player.h"

namespace {

namespace fs = std::filesystem;
using local::LeaderboardStore;
using Scores = std::vector<int64_t>;

// Reads the bytes unchanged, for comparing a file before and after it is moved. A file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts over everything the sink has captured so far, so a count that stays at 1 after a second
// opening means that the second one logged no error.
int Errors(const engine::CaptureLogSink& log) {
    int n = 0;
    for (const auto& line : log.lines) n += line.severity == engine::Severity::Error;
    return n;
}

class LeaderboardStoreTest : public ::testing::Test {
protected:
    // The process id and a random number keep tests that run side by side out of each other's
    // folders. `path` is only named here, not created, so each test decides what the store finds
    // there.
    void SetUp() override {
        dir = (fs::temp_directory_path() / ("sp_leaderboard_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(std::random_device{}())))
                  .string();
        fs::create_directories(dir);
        path = dir + "/leaderboard.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir, path;
};

TEST_F(LeaderboardStoreTest, EveryReportSurvivesARestartBestFirst) {
    // The quote would end a string literal if the id were pasted into the SQL text. The id has to
    // work as plain data both when reporting and when reading.
    const std::string sneaky = "x'); DROP TABLE scores; --";
    {
        // The inner block closes the store, so the reads below come from a second opening of the
        // file and not from anything the first store held in memory.
        auto store = LeaderboardStore::Open(path);
        ASSERT_TRUE(store->Writable());
        for (int64_t score : {120, 40, 500, 120}) EXPECT_TRUE(store->Report("CgkIAAAAAAAAEAIQAQ", score));
        EXPECT_TRUE(store->Report("CgkIAAAAAAAAEAIQAw", INT64_MAX));
        EXPECT_TRUE(store->Report(sneaky, -3));
    }
    engine::CaptureLogSink log;
    auto store = LeaderboardStore::Open(path);
    EXPECT_EQ(Errors(log), 0);
    // The limit cuts the list after sorting, and the score of 120 reported twice takes two places.
    EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQAQ", 3), (Scores{500, 120, 120})) << "one row per report";
    EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQAQ", 10), (Scores{500, 120, 120, 40}));
    EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQAw", 5), (Scores{INT64_MAX}));
    EXPECT_EQ(store->Best(sneaky, 5), (Scores{-3}));
    EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQBA", 5), Scores{});
    // A limit of 0 gives an empty list even on a board that has scores, just as a board without
    // reports does above.
    EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQAQ", 0), Scores{});
}

TEST_F(LeaderboardStoreTest, ABadFileIsMovedAsideAndAFreshOneTakesItsPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // Changes the file through SQLite directly, behind the store's back. The connection is closed
    // before the store under test opens the file.
    auto exec = [](const std::string& p, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const std::string& p) { std::ofstream(p) << std::string(3000, 'z'); }},
        {"truncated store",
         [](const std::string& p) {
             auto store = LeaderboardStore::Open(p);
             for (int i = 0; i < 2000; ++i) store->Report("CgkIAAAAAAAAEAIQAQ", i);
             store.reset();
             // The store is closed before the cut, so the reports are in the main file and nothing
             // writes to it afterwards. With 2000 rows the file spans many pages, and halving it
             // removes pages that the database still refers to.
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"the settings store in its place",
         [](const std::string& p) { engine::SettingsStore::Open(p)->SetInt("LastPlayedLevel", 2); }},
        {"a scores table of another shape",
         [exec](const std::string& p) { exec(p, "CREATE TABLE scores(name TEXT, score REAL)"); }},
        {"a trigger that drops every report",
         [exec](const std::string& p) {
             // The temporary store closes at the end of this statement, leaving a valid file for
             // the trigger to be added to. With the trigger, an insert succeeds but its row is
             // gone at once, so checking the table's columns alone would not show the damage.
             LeaderboardStore::Open(p)->Report("CgkIAAAAAAAAEAIQAQ", 1);
             exec(p, "CREATE TRIGGER drop_all AFTER INSERT ON scores BEGIN DELETE FROM scores; END");
         }},
        {"a score that is not an integer",
         [exec](const std::string& p) {
             // SQLite keeps text that does not convert to a number as text, even in an integer
             // column. The table's definition still looks right here and only the stored value is
             // wrong.
             LeaderboardStore::Open(p)->Report("CgkIAAAAAAAAEAIQAQ", 1);
             exec(p, "UPDATE scores SET score = 'lots'");
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Each case gets its own folder, so the file moved aside is numbered 1 every time.
        const std::string where = dir + "/" + std::to_string(i) + "/leaderboard.db";
        fs::create_directories(fs::path(where).parent_path());
        cases[i].make(where);
        // Read before the store opens the file, since opening is what moves it.
        const std::string original = ReadFile(where);
        engine::CaptureLogSink log;
        {
            auto store = LeaderboardStore::Open(where);
            ASSERT_EQ(Errors(log), 1);
            EXPECT_NE(log.lines.back().text.find("Leaderboard store " + where + " is not usable"), std::string::npos)
                << log.lines.back().text;
            EXPECT_NE(log.lines.back().text.find(where + ".corrupt-1"), std::string::npos);
            EXPECT_EQ(ReadFile(where + ".corrupt-1"), original) << "moved, never deleted";
            EXPECT_TRUE(store->Writable());
            EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQAQ", 5), Scores{});
            EXPECT_TRUE(store->Report("CgkIAAAAAAAAEAIQAQ", 77));
        }
        // The replacement is a lasting store: a new opening finds the 77 and logs nothing more, so
        // the count below stays at 1.
        EXPECT_EQ(LeaderboardStore::Open(where)->Best("CgkIAAAAAAAAEAIQAQ", 5), (Scores{77}));
        EXPECT_EQ(Errors(log), 1);
    }
}

TEST_F(LeaderboardStoreTest, AStoreThatCannotBeOpenedKeepsTheSessionInMemory) {
    // SQLite cannot open a directory as a database. Unlike a damaged file, the folder is left
    // where it is.
    fs::create_directory(path);  // a folder in the file's place
    engine::CaptureLogSink log;
    auto store = LeaderboardStore::Open(path);
    ASSERT_EQ(Errors(log), 1);
    EXPECT_NE(log.lines.back().text.find("scores will be kept in memory only"), std::string::npos);
    EXPECT_FALSE(store->Writable());
    // The result of Report tells whether the score reached the disk, not whether it counts: both
    // calls return false, yet Best lists both scores.
    EXPECT_FALSE(store->Report("CgkIAAAAAAAAEAIQAQ", 10)) << "not written";
    EXPECT_FALSE(store->Report("CgkIAAAAAAAAEAIQAQ", 30));
    EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQAQ", 5), (Scores{30, 10})) << "still counted for this session";
    EXPECT_TRUE(fs::is_directory(path)) << "not ours to move";
    EXPECT_FALSE(LeaderboardStore::InMemory()->Writable());
}

// A store that cannot be written (a read-only folder, a folder where its journal belongs) is
// read: the scores the player made stay on the boards, and this session's are kept in memory.
TEST_F(LeaderboardStoreTest, AStoreThatCannotBeWrittenIsReadAndTheSessionKeptInMemory) {
    // Two obstacles with the same outcome. In a read-only folder SQLite cannot create its side
    // files, and a directory that already has the journal's name blocks that file alone.
    for (const bool readOnlyFolder : {true, false}) {
        SCOPED_TRACE(readOnlyFolder ? "a read-only folder" : "a folder named after its journal");
        const std::string folder = dir + (readOnlyFolder ? "/ro" : "/journal"), where = folder + "/leaderboard.db";
        fs::create_directories(folder);
        {
            auto store = LeaderboardStore::Open(where);
            for (int64_t score : {120, 500}) store->Report("CgkIAAAAAAAAEAIQAQ", score);
        }
        // Placed only after the store above has closed, because the two scores have to be written
        // before writing becomes impossible.
        if (!readOnlyFolder) fs::create_directory(where + "-journal");
        AsPlayer(
            folder, [&] { if (readOnlyFolder) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
            [&] {
                engine::CaptureLogSink log;
                auto store = LeaderboardStore::Open(where);
                EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQAQ", 5), (Scores{500, 120}));
                EXPECT_FALSE(store->Report("CgkIAAAAAAAAEAIQAQ", 300));
                // Best merges the two sources in order: 500 and 120 come from the file, and this
                // session's 300 goes between them.
                EXPECT_EQ(store->Best("CgkIAAAAAAAAEAIQAQ", 5), (Scores{500, 300, 120}));
                // One error in all, from the opening; the report that could not be written adds
                // none.
                EXPECT_EQ(Errors(log), 1);
                EXPECT_NE(log.lines.back().text.find("its 2 scores were read"), std::string::npos) << log.lines.back().text;
            });
        // Gives the owner write permission again, without which TearDown could not delete what is
        // in the folder.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(where + ".corrupt-1"));
    }
}

TEST(LeaderboardPath, BesideTheSettings) {
    EXPECT_EQ(local::LeaderboardPathBeside("/data/sneakypuff/settings.db"), "/data/sneakypuff/leaderboard.db");
    // No settings path gives no leaderboard path, rather than a bare file name that would land in
    // the working directory.
    EXPECT_EQ(local::LeaderboardPathBeside(""), "");
    // Beside a settings file in a folder of other things, whose they are shows in the name.
    struct Case { const char* settings; const char* name; const char* beside; };
    // In the game's own folder the name is used as it is. Elsewhere the settings file's name
    // without its extension goes in front with a dash: my-settings.db and pictures give
    // my-settings-pictures. This also holds for a file without an extension, a bare file name and
    // the root folder.
    const Case cases[] = {
        {"/home/ann/.local/share/sneakypuff/settings.db", "pictures", "/home/ann/.local/share/sneakypuff/pictures"},
        {"sneakypuff/settings.db", "leaderboard.db", "sneakypuff/leaderboard.db"},
        {"/home/ann/my-settings.db", "leaderboard.db", "/home/ann/my-settings-leaderboard.db"},
        {"/home/ann/my-settings.db", "pictures", "/home/ann/my-settings-pictures"},
        {"/home/ann/settings.db", "pictures", "/home/ann/settings-pictures"},
        {"run/prefs", "leaderboard.db", "run/prefs-leaderboard.db"},
        {"settings.db", "leaderboard.db", "settings-leaderboard.db"},
        {"/settings.db", "pictures", "/settings-pictures"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::BesideSettings(c.settings, c.name), c.beside) << c.settings;
}

} // namespace

// The game going to the background: a copy of the database file alone (what a backup takes)
// must then hold every report, also those still in the write-ahead log.
TEST_F(LeaderboardStoreTest, ACheckpointLeavesEveryReportInTheFileAlone) {
    // The store stays open to the end of the test. Closing it would let SQLite fold the
    // write-ahead log into the file by itself, and the copies would then say nothing about
    // Checkpoint.
    auto store = LeaderboardStore::Open(path);
    ASSERT_TRUE(store->Writable());
    EXPECT_TRUE(store->Report("CgkIAAAAAAAAEAIQAQ", 321));
    auto copied = [&] {
        const std::string copy = dir + "/copy.db";
        // `copy_file` fails when its target exists, and this helper runs twice.
        fs::remove(copy);
        fs::copy_file(path, copy);
        return LeaderboardStore::Open(copy)->Best("CgkIAAAAAAAAEAIQAQ", 5);
    };
    // The report was accepted but is still only in the log, which the copy leaves behind.
    EXPECT_EQ(copied(), Scores{});
    store->Checkpoint();
    // The braces make a list holding the one score 321, not a vector of 321 zeros.
    EXPECT_EQ(copied(), Scores{321});
}
