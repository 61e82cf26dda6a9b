// Tests for the stored settings: values survive a reopen and a killed process, bad files are moved
// aside (numbered, never deleted) and replaced, a store that cannot be opened or written keeps
// playing from memory with one log line, and keys full of SQL come back verbatim.
#include "engine/settings_store.h"

#include "engine/log.h"

#include "as_player.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Settings = std::vector<std::pair<std::string, int>>;

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, because the
// stream iterator then equals the end iterator at once; a missing file and an empty one look the
// same here.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is flushed and closed at the end of its statement, so the bytes are in the
// file before the caller goes on to open a store on it. Folders on the way must exist already.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies out the error texts and drops lines of other severities, so a test that expects one error
// is not upset by a warning or a notice. Each call looks at the whole log since the sink was made.
std::vector<std::string> Errors(const CaptureLogSink& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.lines)
        if (line.severity == Severity::Error) errors.push_back(line.text);
    return errors;
}

// A raw connection, for arranging files the store did not write and for holding locks on it.
struct RawDb {
    // A missing file is created, which lets the test cases build foreign databases from nothing.
    explicit RawDb(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
    // When this is the last connection to a WAL database, closing it folds the log back into the
    // main file. A RawDb used as a temporary therefore leaves its change in the file itself by the
    // end of the statement, ready for ReadFile or a raw edit.
    ~RawDb() { sqlite3_close(db); }
    // A failed ASSERT returns from Exec alone: the test is marked as failed, but the caller runs
    // on.
    void Exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }
    // Gives the first column of the first row, or an empty string when the statement does not
    // compile or yields no row. The column must not be NULL, since its text pointer goes straight
    // into a string. Finalizing a null statement does nothing, so both outcomes share the same
    // exit.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    }
    sqlite3* db = nullptr;
};

// A real store holding many settings, closed cleanly, so the file is several pages long.
void MakeStoreWithManyKeys(const std::string& path) {
    // The keys are 31 to 33 bytes long, 13,090 bytes over all 400, so neither the table nor the
    // index on its key fits a single 4096-byte page. Cutting the file in half is then sure to lose
    // pages in use.
    auto store = SettingsStore::Open(path);
    for (int i = 0; i < 400; ++i) store->SetInt("some.rather.long.setting.name." + std::to_string(i), i);
}

// Gives each test a folder of its own, named by process id and a random number so that test runs
// side by side do not meet. The path is just a name at first: no file stands there until a test
// makes one.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir = (fs::temp_directory_path() / ("sp-settings-" + std::to_string(::getpid()) + "-" + std::to_string(seed()))).string();
        fs::create_directories(dir);
        path = dir + "/settings.db";
    }
    void TearDown() override {
        std::error_code error;
        // A test that ended early may leave a read-only folder behind, and entries cannot be
        // deleted from one. The iterator enters a folder only on its next step, after the loop
        // body has given the owner full access to it. Errors go into the error code, so cleaning
        // up does not throw.
        for (const auto& entry : fs::recursive_directory_iterator(dir, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir, error);
    }
    std::string dir;
    std::string path;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopen) {
    CaptureLogSink log;
    {
        auto store = SettingsStore::Open(path);
        EXPECT_TRUE(store->Persistent());
        EXPECT_EQ(store->Path(), path);
        store->SetInt("Muted", 1);
        store->SetInt("HighScore", 100);
        store->SetInt("HighScore", 250);
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetInt("gone", 5);
        store->DeleteKey("gone");
    }
    {
        auto store = SettingsStore::Open(path);
        // The expected order is by byte value, where capitals come before small letters:
        // "HighScore", "Muted", "max", "min". The second write of HighScore must have replaced the
        // first instead of adding a row.
        EXPECT_EQ(store->All(), (Settings{{"HighScore", 250}, {"Muted", 1}, {"max", INT_MAX}, {"min", INT_MIN}}));
        EXPECT_FALSE(store->HasKey("gone"));
        // A deleted key takes the caller's default, and without one the answer is 0, just as for a
        // key that was never set.
        EXPECT_EQ(store->GetInt("gone", 7), 7);
        EXPECT_EQ(store->GetInt("never"), 0);
        store->DeleteAll();
    }
    EXPECT_TRUE(SettingsStore::Open(path)->All().empty());
    EXPECT_TRUE(Errors(log).empty());
}

TEST_F(SettingsStoreTest, CreatesPrivateFoldersAndAWalDatabase) {
    const std::string nested = dir + "/a/b/settings.db";
    SettingsStore::Open(nested)->SetInt("x", 1);
    // The mask leaves out the set-id and sticky bits. What remains must be exactly 0700 for both
    // folders that Open had to create, not just for the innermost one.
    for (const std::string& folder : {dir + "/a", dir + "/a/b"})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    // WAL mode is recorded in the database file, so a fresh connection that asked for nothing
    // reports the mode the store chose.
    EXPECT_EQ(RawDb(nested).Text("PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStoreTest, InMemoryStoreWritesNothing) {
    auto store = SettingsStore::InMemory();
    store->SetInt("a", 3);
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(store->Path(), "");
    EXPECT_FALSE(store->Persistent());
    EXPECT_TRUE(fs::is_empty(dir));
}

// The child writes and dies at once, without destructors or a closing checkpoint.
TEST_F(SettingsStoreTest, ValuesSurviveAProcessThatDiesRightAfterWriting) {
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "SIGKILL" : "_exit");
        // Each round starts with no store. The log and its shared-memory file go along with the
        // database, so nothing of the first round can be taken for the second round's data.
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Releasing the pointer keeps the destructor, and with it the closing checkpoint, out
            // of the child's life. The loop writes k0 = 0 up to k19 = 133.
            auto store = SettingsStore::Open(path).release();
            for (int i = 0; i < 20; ++i) store->SetInt("k" + std::to_string(i), i * 7);
            if (kill) ::raise(SIGKILL);
            ::_exit(store->Persistent() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (kill) EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        else EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // This proves the round tests what it means to: if the log were gone, the changes would
        // already be in the main file and the reopen below would have nothing to recover.
        EXPECT_TRUE(fs::exists(path + "-wal")) << "the child should have died with its changes still in the WAL";
        auto store = SettingsStore::Open(path);
        ASSERT_EQ(store->All().size(), 20u);
        // The default of -1 tells a lost key from k0, whose stored value really is 0.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt("k" + std::to_string(i), -1), i * 7);
    }
}

// The default file system of SQLite with every sync of a file noted ("db", "wal", "journal"), as
// long as it is alive. What a power cut keeps is what was synced: a sync is the promise.
class SyncRecorder {
public:
    // Registers a copy of the default file system under a new name, with only the opening of files
    // replaced. SQLite allocates szOsFile bytes for each open file, so the size is ours plus the
    // real one's, and the real file's data sits right behind ours. Registering it as the default
    // makes stores that name no file system use it, provided they are opened while the recorder
    // lives.
    SyncRecorder() {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "sync-recorder";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = &Open;
        EXPECT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
    }
    // Makes the real file system the default again. Every database opened through the recorder
    // must be closed by then, because its open files still point back to this object.
    ~SyncRecorder() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
    // SQLite keeps the address of the vfs member, and that member and each open file point to this
    // object, so a copy would have its pointers aimed at the original.
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;
    // Hands over the syncs noted since the last call and leaves the list empty, so each check sees
    // just the step before it.
    std::vector<std::string> TakeSyncs() { return std::exchange(syncs, {}); }

private:
    // SQLite sees only the base, which must stay the first member: Of casts the pointer SQLite
    // passes in back to the whole struct. Real() steps over one File to the real file system's
    // part, which the size set in the constructor makes room for.
    struct File {
        sqlite3_file base;
        SyncRecorder* recorder;
        const char* kind;
        sqlite3_io_methods methods;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* R(sqlite3_file* f) { return Of(f)->Real(); }
    // Looks up the real file's own method table. The forwarding functions must go through this
    // one; calling through the table in File would lead back to themselves without end.
    static const sqlite3_io_methods* M(sqlite3_file* f) { return R(f)->pMethods; }

    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<SyncRecorder*>(v->pAppData);
        File* file = Of(f);
        // SQLite calls xClose on a file whose method pointer is set, even if opening failed. The
        // pointer stays null until the table is complete, and if the real open left none, there is
        // nothing to close and its code is returned as it is.
        file->base.pMethods = nullptr;
        const int code = self->real->xOpen(self->real, name, file->Real(), flags, outFlags);
        if (file->Real()->pMethods == nullptr) return code;
        file->recorder = self;
        // Whatever is neither the main database nor its write-ahead log counts as "journal",
        // temporary files included.
        file->kind = flags & SQLITE_OPEN_MAIN_DB ? "db" : flags & SQLITE_OPEN_WAL ? "wal" : "journal";
        // The table is copied for each file, as the real file system may hand out different ones.
        // The copy keeps iVersion, so SQLite sees the same abilities as without the recorder. The
        // lambdas below capture nothing, as plain function pointers require, and reach all they
        // need through the file pointer.
        file->methods = *file->Real()->pMethods;
        sqlite3_io_methods& m = file->methods;
        m.xClose = [](sqlite3_file* f) { return M(f)->xClose(R(f)); };
        m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return M(f)->xRead(R(f), b, n, o); };
        m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return M(f)->xWrite(R(f), b, n, o); };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return M(f)->xTruncate(R(f), size); };
        m.xSync = [](sqlite3_file* f, int flags) {
            // The sync is noted before it is passed on, so one that fails is listed as well, and
            // the list keeps the order in which SQLite asked.
            Of(f)->recorder->syncs.push_back(Of(f)->kind);
            return M(f)->xSync(R(f), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(R(f), size); };
        m.xLock = [](sqlite3_file* f, int l) { return M(f)->xLock(R(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return M(f)->xUnlock(R(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(R(f), out); };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(R(f), op, arg); };
        m.xSectorSize = [](sqlite3_file* f) { return M(f)->xSectorSize(R(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return M(f)->xDeviceCharacteristics(R(f)); };
        // The shared-memory methods exist from version 2 of the table on, and WAL mode uses them
        // to coordinate connections. In an older table these entries must not be touched; the same
        // goes for the memory-mapping pair and version 3 below.
        if (m.iVersion >= 2) {
            m.xShmMap = [](sqlite3_file* f, int i, int n, int w, void volatile** p) { return M(f)->xShmMap(R(f), i, n, w, p); };
            m.xShmLock = [](sqlite3_file* f, int o, int n, int flags) { return M(f)->xShmLock(R(f), o, n, flags); };
            m.xShmBarrier = [](sqlite3_file* f) { M(f)->xShmBarrier(R(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int d) { return M(f)->xShmUnmap(R(f), d); };
        }
        if (m.iVersion >= 3) {
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return M(f)->xFetch(R(f), o, n, p); };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return M(f)->xUnfetch(R(f), o, p); };
        }
        file->base.pMethods = &file->methods;
        return code;
    }

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    std::vector<std::string> syncs;
};

// Making a fresh store waits for no disk (it holds nothing yet, and it stands before the first
// frame), so the first write of every session must make the file itself durable before its
// commit: a log whose database file never reached the disk is thrown away at the next start.
TEST_F(SettingsStoreTest, TheFirstWriteOfASessionSyncsTheFileBeforeItsCommit) {
    using Syncs = std::vector<std::string>;
    // Must be declared ahead of any store, so that it is the default file system when the store
    // opens and is destroyed after it.
    SyncRecorder recorder;
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "first start" : "later start");
        auto store = SettingsStore::Open(path);
        ASSERT_TRUE(store->Persistent());
        EXPECT_EQ(recorder.TakeSyncs(), Syncs{}) << "opening waited for the disk";
        // The later start writes other values than the ones stored, 4 over 3 and then 0 over 1, so
        // each write is a real change that has to be committed.
        store->SetInt("LastPlayedLevel", fresh ? 3 : 4);
        const Syncs first = recorder.TakeSyncs();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.front(), "db");
        EXPECT_EQ(first.back(), "wal") << "the commit itself is synced";
        store->SetInt("Muted", fresh ? 1 : 0);
        // With the file made durable by the first write, a further one costs a single sync of the
        // log. A second "db" here would mean that each change pays for the whole file again.
        EXPECT_EQ(recorder.TakeSyncs(), Syncs{"wal"});
        store.reset();
        // Closing folds the log into the file and may sync both. Those entries are dropped, or the
        // next round's check that opening waits for no disk would count them.
        recorder.TakeSyncs();  // the closing checkpoint
    }
    EXPECT_EQ(SettingsStore::Open(path)->All(), (Settings{{"LastPlayedLevel", 4}, {"Muted", 0}}));
}

// Two copies of the game started at once (a double click) both find no store: the second to
// create it must take the first one's, not move it aside as "not usable" under its feet.
TEST_F(SettingsStoreTest, GamesStartedTogetherShareTheFreshStore) {
    constexpr int kGames = 6;
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string fresh = dir + "/round" + std::to_string(round) + ".db";
        // The pipe is a starting gate: a read on it returns only when all copies of its write end
        // are closed. Each child therefore closes its inherited copy before reading, and the gate
        // opens once the parent and the last child have closed theirs.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> games;
        for (int g = 0; g < kGames; ++g) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                char byte;
                (void)!::read(go[0], &byte, 1);  // all start together when the pipe closes
                // The log lives in the child's own memory, out of the parent's sight. The child
                // prints its errors to stderr, and its exit status carries the verdict.
                CaptureLogSink log;
                auto store = SettingsStore::Open(fresh).release();
                // Each game writes a key of its own, so the six keys counted at the end show that
                // all games shared one file. A game whose store had been moved aside would be
                // missing from the count.
                store->SetInt("game" + std::to_string(g), g);
                for (const std::string& e : Errors(log)) std::fprintf(stderr, "%s\n", e.c_str());
                ::_exit(store->Persistent() && Errors(log).empty() ? 0 : 1);
            }
            games.push_back(child);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t game : games) {
            int status = 0;
            ASSERT_EQ(::waitpid(game, &status, 0), game);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path().filename();
        EXPECT_EQ(SettingsStore::Open(fresh)->All().size(), static_cast<size_t>(kGames));
    }
}

// Another copy of the game holding the write lock for longer than a frame's short wait (a slow
// fsync on a busy machine) delays the write; it does not lose it, nor every write after it.
TEST_F(SettingsStoreTest, AWriteWaitsForAnotherCopyHoldingTheLockRatherThanGivingUp) {
    const std::string file = dir + "/held.db";
    CaptureLogSink log;
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store->Persistent());
    RawDb other(file);
    // IMMEDIATE takes the write lock at once, before the insert, so the store's write below meets
    // a lock that is certainly held.
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("INSERT INTO settings(key, value) VALUES('other', 1)");
    // Well past the 100 ms a write waits during play, well inside what it waits once busy.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.Exec("COMMIT");
    });
    store->SetInt("mine", 7);
    // Joined before the next write, so that one meets a free lock and shows that the store still
    // saves to disk after the wait.
    release.join();
    store->SetInt("after", 8);
    // The message is built only when the check fails, and then there is at least one error, so
    // front() has an element to return.
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
    EXPECT_TRUE(store->Persistent());
    store.reset();
    auto reopened = SettingsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("mine"), 7);
    EXPECT_EQ(reopened->GetInt("after"), 8);
    EXPECT_EQ(reopened->GetInt("other"), 1);
}

TEST_F(SettingsStoreTest, BadFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const std::string& p) { WriteFile(p, std::string(5000, '\x5a') + "not a database"); }},
        {"truncated database",
         [](const std::string& p) {
             MakeStoreWithManyKeys(p);
             // The header on the first page survives the cut and still names the full number of
             // pages, so the file looks like SQLite's at first glance.
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"damaged index page, which plain reads never touch",
         [](const std::string& p) {
             MakeStoreWithManyKeys(p);
             // This is the name SQLite gives the index behind the primary key. Pages count from 1,
             // so page 3, say, would start at byte 2 * 4096 = 8192. The bytes written there
             // overwrite the start of the page, where its b-tree header lies, and leave the
             // table's own pages as they were.
             const int page = std::stoi(
                 RawDb(p).Text("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_settings_1'"));
             std::fstream file(p, std::ios::binary | std::ios::in | std::ios::out);
             file.seekp(static_cast<std::streamoff>(page - 1) * 4096);
             file << std::string(12, '\xff');
         }},
        {"settings table of another shape",
         [](const std::string& p) { RawDb(p).Exec("CREATE TABLE settings(name TEXT, value TEXT, extra BLOB)"); }},
        {"another program's database with our table",
         [](const std::string& p) {
             RawDb db(p);
             db.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
             db.Exec("PRAGMA user_version = 42");
         }},
        {"our store with a column added by someone else",
         [](const std::string& p) {
             // The temporary store is closed at the end of this line, so the raw connection that
             // follows changes a complete file. The cases below are arranged the same way.
             SettingsStore::Open(p)->SetInt("a", 1);
             RawDb(p).Exec("ALTER TABLE settings ADD COLUMN extra TEXT");
         }},
        // Each passes a look at the version and the table's columns; only the whole schema tells.
        {"a trigger that empties the table at every write",
         [](const std::string& p) {
             SettingsStore::Open(p)->SetInt("a", 1);
             RawDb(p).Exec("CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END");
         }},
        {"a view beside our table",
         [](const std::string& p) {
             SettingsStore::Open(p)->SetInt("a", 1);
             RawDb(p).Exec("CREATE VIEW everything AS SELECT * FROM settings");
         }},
        {"another table beside ours",
         [](const std::string& p) {
             SettingsStore::Open(p)->SetInt("a", 1);
             RawDb(p).Exec("CREATE TABLE other(x)");
         }},
        {"our table with keys that ignore case, so that two settings become one",
         [](const std::string& p) {
             RawDb db(p);
             // With NOCASE, "Muted" and "muted" would be the same primary key, and writing one
             // would replace the other.
             db.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, value INTEGER NOT NULL)");
             db.Exec("PRAGMA user_version = " + std::to_string(0x53505331));
         }},
        {"values that are not 32-bit integers",
         [](const std::string& p) {
             SettingsStore::Open(p)->SetInt("big", 1);
             // SQLite integers have 64 bits, so the update succeeds and the database stays well
             // formed, yet 5,000,000,000 is beyond INT_MAX, 2,147,483,647. It takes a look at the
             // values themselves to find it.
             RawDb(p).Exec("UPDATE settings SET value = 5000000000");
         }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A folder for each case, so that the file moved aside gets number 1 every time.
        const std::string where = dir + "/" + std::to_string(i) + "/settings.db";
        fs::create_directory(fs::path(where).parent_path());
        cases[i].make(where);
        const std::string original = ReadFile(where);
        // Created after the bad file is made, because several cases open a store to make it; the
        // count covers just what follows.
        CaptureLogSink log;
        {
            auto store = SettingsStore::Open(where);
            const auto errors = Errors(log);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(where + ".corrupt-1"), std::string::npos) << errors[0];
            EXPECT_EQ(ReadFile(where + ".corrupt-1"), original);
            EXPECT_TRUE(store->Persistent());
            EXPECT_TRUE(store->All().empty());
            store->SetInt("fresh", 9);
        }
        EXPECT_EQ(SettingsStore::Open(where)->GetInt("fresh"), 9);
        // The count includes the second opening: the replacement must be accepted without another
        // complaint and without a second file moved aside.
        EXPECT_EQ(Errors(log).size(), 1u);
        EXPECT_FALSE(fs::exists(where + ".corrupt-2"));
    }
}

TEST_F(SettingsStoreTest, EachBadFileGetsTheNextFreeNumberWithItsJournals) {
    WriteFile(path, "first bad file, not SQLite at all");
    WriteFile(path + "-wal", "its write-ahead log");
    SettingsStore::Open(path)->SetInt("a", 1);
    // The store opened above is closed by now, so this overwrites a good database and the value of
    // "a" goes with it. That is why only "b" is left at the end.
    WriteFile(path, "second bad file");
    CaptureLogSink log;
    SettingsStore::Open(path)->SetInt("b", 2);
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), "first bad file, not SQLite at all");
    // The number goes after the whole name, "-wal" included, and matches that of the database it
    // belonged to, so the two can be found together.
    EXPECT_EQ(ReadFile(path + "-wal.corrupt-1"), "its write-ahead log");
    EXPECT_EQ(ReadFile(path + ".corrupt-2"), "second bad file");
    ASSERT_EQ(Errors(log).size(), 1u);
    EXPECT_NE(Errors(log)[0].find(path + ".corrupt-2"), std::string::npos);
    EXPECT_EQ(SettingsStore::Open(path)->All(), (Settings{{"b", 2}}));
}

TEST_F(SettingsStoreTest, EmptyFileIsAFreshStore) {
    WriteFile(path, "");
    CaptureLogSink log;
    SettingsStore::Open(path)->SetInt("a", 4);
    EXPECT_EQ(SettingsStore::Open(path)->GetInt("a"), 4);
    EXPECT_TRUE(Errors(log).empty());
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// Both fail for root too, unlike permission bits.
TEST_F(SettingsStoreTest, StoreThatCannotBeOpenedPlaysOnInMemory) {
    struct Case {
        const char* name;
        std::string where;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"a folder in the file's place", dir + "/settings.db", [](const std::string& p) { fs::create_directory(p); }},
        {"a file in the folder's place", dir + "/plain/settings.db",
         [](const std::string& p) { WriteFile(fs::path(p).parent_path().string(), "x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(c.where);
        CaptureLogSink log;
        // Both places are out of reach for good: a folder cannot be opened as a database, and no
        // folder can be made where a plain file stands. The two writes below must not add a second
        // error line to the one from opening, and the folder in the first case must be left where
        // it is.
        auto store = SettingsStore::Open(c.where);
        store->SetInt("a", 1);
        store->SetInt("a", 2);
        EXPECT_EQ(store->GetInt("a"), 2);
        EXPECT_FALSE(store->Persistent());
        EXPECT_EQ(store->Path(), "");
        const auto errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
        EXPECT_FALSE(fs::exists(c.where + ".corrupt-1"));
    }
}

// Another connection holding the write lock makes every write fail, root or not.
TEST_F(SettingsStoreTest, FailedWriteIsLoggedOnceAndKeptInMemory) {
    CaptureLogSink log;
    auto store = SettingsStore::Open(path);
    // Written before the lock is taken, so this value reaches the disk and is the one found at the
    // end.
    store->SetInt("a", 1);
    {
        RawDb other(path);
        other.Exec("BEGIN IMMEDIATE");
        // This write waits in vain, as the lock is held until the rollback below, and the store
        // turns to memory. The three changes after it must still take effect there without more
        // log lines: "a" is deleted and then set again to 4.
        store->SetInt("a", 2);
        store->SetInt("b", 3);
        store->DeleteKey("a");
        store->SetInt("a", 4);
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(store->All(), (Settings{{"a", 4}, {"b", 3}}));
    EXPECT_FALSE(store->Persistent());
    const auto errors = Errors(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
    store.reset();
    // The lock was free again before the store closed, yet the file still holds the value from
    // before the failure: once in memory, the changes are not written later, not even on closing.
    EXPECT_EQ(SettingsStore::Open(path)->All(), (Settings{{"a", 1}}));
}

// What the player stored is played with, whatever keeps the store from being written: a
// read-only file, a read-only folder (where a WAL file cannot even be read without its -shm),
// both as on a read-only disk, or a folder where one of its logs belongs. One line says why and
// that changes stay in memory; the file is left exactly as it was.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsReadAndChangesStayInMemory) {
    constexpr auto kReadOnly = fs::perms::owner_read;
    // Read and search permission let the owner open files in the folder but not create any, so a
    // log cannot be made there even if the database file itself is writable.
    constexpr auto kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;
    struct Case {
        const char* name;
        fs::perms folder, file;
        const char* side;  // made a folder, in place of one of the store's logs
        const char* why;
    };
    const Case cases[] = {
        {"a read-only file", fs::perms::owner_all, kReadOnly, nullptr, "the file is read-only"},
        {"a read-only folder", kReadOnlyFolder, kReadOnly | fs::perms::owner_write, nullptr, "is read-only"},
        {"a read-only folder and file", kReadOnlyFolder, kReadOnly, nullptr, "the file is read-only"},
        {"a folder named after its journal", fs::perms::owner_all, fs::perms::owner_all, "-journal", "-journal is not a file"},
        {"a folder named after its log", fs::perms::owner_all, fs::perms::owner_all, "-wal", "-wal is not a file"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "/" + std::to_string(i), where = folder + "/settings.db";
        {
            // The store is made while everything is still writable, and closed, so that the whole
            // content is in the one file that is compared byte by byte later.
            auto store = SettingsStore::Open(where);
            store->SetInt("LastPlayedLevel", 3);
            store->SetInt("Muted", 1);
        }
        ASSERT_FALSE(fs::exists(where + "-wal")) << "a clean close leaves the file alone";
        if (c.side) fs::create_directory(where + c.side);
        const std::string original = ReadFile(where);
        AsPlayer(
            folder,
            [&] {
                fs::permissions(where, c.file);
                fs::permissions(folder, c.folder);
            },
            [&] {
                CaptureLogSink log;
                auto store = SettingsStore::Open(where);
                EXPECT_EQ(store->All(), (Settings{{"LastPlayedLevel", 3}, {"Muted", 1}}));
                store->SetInt("LastPlayedLevel", 4);
                EXPECT_EQ(store->GetInt("LastPlayedLevel"), 4);
                EXPECT_FALSE(store->Persistent());
                const auto errors = Errors(log);
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_NE(errors[0].find(where + " cannot be written"), std::string::npos) << errors[0];
                EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
                EXPECT_NE(errors[0].find("changes will be kept in memory only"), std::string::npos) << errors[0];
                // The reason must be found when opening. SQLite's own "attempt to write a readonly
                // database" in the text would mean that it came from a write that failed.
                EXPECT_EQ(errors[0].find("attempt to write"), std::string::npos) << errors[0];
            });
        // Gives the owner full access to the folder again before the checks below look inside it.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(where + ".corrupt-1"));
        EXPECT_EQ(ReadFile(where), original);
        if (c.side) {
            EXPECT_TRUE(fs::is_directory(where + c.side));
        }
    }
}

TEST_F(SettingsStoreTest, KeysFullOfSqlComeBackVerbatim) {
    // The last key is built with an explicit length, 3 + 1 + 6 = 10 bytes, as a plain C string
    // would end at the NUL and store just "nul".
    const std::vector<std::string> keys = {
        "'); DROP TABLE settings;--", "\" OR 1=1 --", "a'b\"c", "", "key with spaces; and ?1 :name @x $y",
        "ключ ✓", std::string("nul\0inside", 10),
    };
    {
        auto store = SettingsStore::Open(path);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // A default-made view has no data pointer at all; it still means the empty key.
            const std::string_view key = keys[i].empty() ? std::string_view() : std::string_view(keys[i]);
            // Values start at 1, because GetInt without a default gives 0 for a missing key and a
            // lost first key would otherwise pass unnoticed.
            store->SetInt(key, static_cast<int>(i) + 1);
        }
    }
    auto store = SettingsStore::Open(path);
    ASSERT_EQ(store->All().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
    store->DeleteKey("'); DROP TABLE settings;--");
    // The first store is still open here: the second connection must see the deletion at once,
    // with 6 of the 7 keys left. Had the key been run as SQL, the table would be gone.
    EXPECT_EQ(SettingsStore::Open(path)->All().size(), keys.size() - 1);
}

// SQLite here reads a name starting with "file:" as a URI; ours must stay a plain file name.
TEST_F(SettingsStoreTest, UriLikeNameIsAPlainFile) {
    const fs::path before = fs::current_path();
    // The name has to begin with "file:" to be mistaken for a URI, which an absolute path would
    // not, so the test works from inside its own folder. Read as a URI, mode=memory would give
    // each opening an empty database, and the value would not be found the second time.
    fs::current_path(dir);
    SettingsStore::Open("file:prefs.db?mode=memory")->SetInt("a", 5);
    EXPECT_EQ(SettingsStore::Open("file:prefs.db?mode=memory")->GetInt("a"), 5);
    // Restored before TearDown deletes the folder, so later tests do not run in a directory that
    // is gone.
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(dir + "/file:prefs.db?mode=memory"));
}

// A file the player names with --prefs is refused unless it can be a store of ours: opening
// would move anything else aside and put a database in its place.
TEST_F(SettingsStoreTest, ANamedFileThatIsNoStoreOfOursIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* problem;  // empty: the store may open it
    };
    const Case cases[] = {
        {"a copy of a shell profile", [](const std::string& p) { WriteFile(p, "export PATH=$HOME/bin:$PATH\n"); },
         "is not a settings file of this game (not an SQLite database)"},
        {"one byte", [](const std::string& p) { WriteFile(p, "S"); }, "not an SQLite database"},
        {"another program's database",
         [](const std::string& p) {
             RawDb db(p);
             db.Exec("CREATE TABLE places(url TEXT)");
             db.Exec("PRAGMA user_version = 42");
         },
         "is another program's SQLite database (user_version 42)"},
        {"a database of tables without a version",
         [](const std::string& p) { RawDb(p).Exec("CREATE TABLE notes(text TEXT)"); }, "another program's"},
        {"a missing file", [](const std::string&) {}, ""},
        {"an empty file", [](const std::string& p) { WriteFile(p, ""); }, ""},
        {"our store", [](const std::string& p) { SettingsStore::Open(p)->SetInt("a", 1); }, ""},
        {"our store, damaged", [](const std::string& p) {
             // A damaged store still counts as ours, so the name is accepted and opening can move
             // the file aside.
             MakeStoreWithManyKeys(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }, ""},
        {"our fresh store whose tables are still in its log",
         [](const std::string& p) {
             const std::string made = p + ".made";
             // The store stays open while its files are copied. Closing it first would fold the
             // log into the database and leave nothing of this case; the copied pair looks like
             // what a killed game leaves behind.
             auto store = SettingsStore::Open(made);
             store->SetInt("a", 1);
             fs::copy_file(made, p);
             fs::copy_file(made + "-wal", p + "-wal");
         },
         ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string named = dir + "/named" + std::to_string(i);
        cases[i].make(named);
        const std::string problem = SettingsPathProblem(named);
        if (*cases[i].problem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            // rfind with position 0 can match only at the start, so the message must begin with
            // the file's name.
            EXPECT_EQ(problem.rfind(named + " ", 0), 0u) << problem;
            EXPECT_NE(problem.find(cases[i].problem), std::string::npos) << problem;
        }
    }
}

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<std::string> value) : name(name) {
        // The old value is copied into a string right away, since the pointer from getenv may no
        // longer be valid once the variable is changed.
        if (const char* old = std::getenv(name)) saved = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        // An empty optional means the variable was not set at all, which is restored by unsetting
        // it; a variable that was set but empty gets its empty value back.
        if (saved) ::setenv(name, saved->c_str(), 1);
        else ::unsetenv(name);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name;
    std::optional<std::string> saved;
};

TEST_F(SettingsStoreTest, DefaultPathFollowsXdgDataHomeThenHome) {
    const std::string xdg = dir + "/xdg", home = dir + "/home";
    struct Case {
        std::optional<std::string> xdgDataHome, home;
        std::string expected;
    };
    // An XDG_DATA_HOME that is empty or relative counts as unset, and HOME takes over. With
    // neither variable there is no place to store settings, and the path is empty.
    const std::vector<Case> cases = {
        {xdg, home, xdg + "/sneakypuff/settings.db"},
        {std::nullopt, home, home + "/.local/share/sneakypuff/settings.db"},
        {"", home, home + "/.local/share/sneakypuff/settings.db"},
        {"relative/dir", home, home + "/.local/share/sneakypuff/settings.db"},
        {xdg, std::nullopt, xdg + "/sneakypuff/settings.db"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Both guards end with each pass of the loop, so every case starts from the real
        // environment and not from the values of the case before.
        EnvGuard xdgGuard("XDG_DATA_HOME", c.xdgDataHome);
        EnvGuard homeGuard("HOME", c.home);
        EXPECT_EQ(DefaultSettingsPath(), c.expected) << c.xdgDataHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

} // namespace
} // namespace engine
