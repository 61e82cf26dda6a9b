// Stored settings on SQLite: open-and-check at start-up, moving a bad file aside, then one
// autocommitted statement per change (WAL, synchronous=FULL, so a killed process loses nothing
// that SetInt already returned from). Every key and value travels as a bound parameter.
#include "engine/settings_store.h"

#include "engine/log.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// PRAGMA user_version marks a database as ours; any other value means another program's file.
constexpr int kSchemaVersion = 0x53505331; // "SPS1"
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// Small on purpose: a second copy of the game holding the lock must not stall a frame for long.
constexpr int kBusyTimeoutMs = 100;
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

bool Exists(const std::string& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// "file is not a database (SQLite code 26)", plus the system's reason when there is one.
std::string Cause(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (SQLite code " + std::to_string(code);
    // The system's errno is only fresh after a failed call into the file system.
    const int primary = code & 0xff;
    const bool fromSystem = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
    if (db && fromSystem && sqlite3_system_errno(db) != 0) text += ", " + ErrnoText(sqlite3_system_errno(db));
    return text + ")";
}

// Codes that say the bytes on disk are not a settings store we can read, as opposed to the
// folder, the lock or the disk standing in the way.
bool MeansBadFile(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return true;
    // Our statements are fixed and sound, so a plain error while reading a file comes from what
    // the file holds: a format number this SQLite does not support, a schema that needs a
    // collation or module we lack. Such a file is not ours to keep using.
    case SQLITE_ERROR: return true;
    case SQLITE_IOERR: return code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ;
    default: return false;
    }
}

// Creates the missing folders above file, each private to the player. Existing ones are left as
// they are: ~/.local/share is not ours to chmod.
bool CreateParentFolders(const std::string& file, std::string& cause) {
    const auto slash = file.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = file.substr(0, slash);
    for (auto next = folder.find('/', 1);; next = folder.find('/', next + 1)) {
        const std::string prefix = folder.substr(0, next);
        struct stat st {};
        if (::stat(prefix.c_str(), &st) != 0) {
            if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
                cause = "cannot create folder " + prefix + ": " + ErrnoText(errno);
                return false;
            }
            if (::stat(prefix.c_str(), &st) != 0) st.st_mode = 0;
        }
        if (!S_ISDIR(st.st_mode)) {
            cause = prefix + " is not a folder";
            return false;
        }
        if (next == std::string::npos) return true;
    }
}

// Renames the file and its journal files to <name>.corrupt-N, N the first number free for all
// of them, so a later bad file never overwrites an earlier one.
bool MoveAside(const std::string& file, std::string& moved, std::string& cause) {
    for (int n = 1; n < 10000; ++n) {
        const std::string suffix = ".corrupt-" + std::to_string(n);
        bool taken = Exists(file + suffix);
        for (const char* companion : kCompanions) taken = taken || Exists(file + companion + suffix);
        if (taken) continue;
        if (std::rename(file.c_str(), (file + suffix).c_str()) != 0) {
            cause = "cannot rename it: " + ErrnoText(errno);
            return false;
        }
        // A journal left beside a fresh database would be replayed into it, so these must go too.
        for (const char* companion : kCompanions) {
            const std::string name = file + companion;
            if (Exists(name) && std::rename(name.c_str(), (name + suffix).c_str()) != 0) {
                cause = "cannot rename " + name + ": " + ErrnoText(errno);
                return false;
            }
        }
        moved = file + suffix;
        return true;
    }
    cause = "no free .corrupt-N name";
    return false;
}

StmtPtr Prepare(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return StmtPtr(stmt);
}

// Runs a statement that returns at most one text value (a pragma); empty when it returns none.
int QueryText(sqlite3* db, const char* sql, std::string& result) {
    int code = SQLITE_OK;
    StmtPtr stmt = Prepare(db, sql, code);
    if (code != SQLITE_OK) return code;
    result.clear();
    code = sqlite3_step(stmt.get());
    if (code == SQLITE_ROW) {
        if (const auto* text = sqlite3_column_text(stmt.get(), 0)) result = reinterpret_cast<const char*>(text);
        return SQLITE_OK;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int QueryInt(sqlite3* db, const char* sql, sqlite3_int64& result) {
    int code = SQLITE_OK;
    StmtPtr stmt = Prepare(db, sql, code);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(stmt.get());
    result = code == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

} // namespace

struct SettingsStore::Connection {
    DbPtr db;
    StmtPtr upsert, deleteOne, deleteAll; // destroyed before db
};

namespace {

enum class Verdict { Ok, NotOurs, Unusable };

struct Attempt {
    Verdict verdict = Verdict::Unusable;
    std::string cause;
    std::unique_ptr<SettingsStore::Connection> connection;
    std::map<std::string, int, std::less<>> values;
    bool readOnly = false;
    bool carryValues = false;  // NotOurs, but its values were read: the fresh store takes them
};

Attempt Fail(Verdict verdict, std::string cause) {
    Attempt attempt;
    attempt.verdict = verdict;
    attempt.cause = std::move(cause);
    return attempt;
}

Attempt Fail(sqlite3* db, int code) {
    return Fail(MeansBadFile(code) ? Verdict::NotOurs : Verdict::Unusable, Cause(db, code));
}

// Is the shape of the settings table exactly ours (PRAGMA table_info: name, type, notnull, pk)?
bool SettingsTableIsOurs(sqlite3* db, int& code) {
    StmtPtr info = Prepare(db, "PRAGMA table_info(settings)", code);
    if (code != SQLITE_OK) return false;
    struct Column { const char* name; const char* type; int notNull; int pk; };
    static constexpr Column kExpected[] = {{"key", "TEXT", 1, 1}, {"value", "INTEGER", 1, 0}};
    std::size_t seen = 0;
    while ((code = sqlite3_step(info.get())) == SQLITE_ROW) {
        const bool matches = seen < std::size(kExpected) && ColumnString(info.get(), 1) == kExpected[seen].name &&
                             ColumnString(info.get(), 2) == kExpected[seen].type &&
                             sqlite3_column_int(info.get(), 3) == kExpected[seen].notNull &&
                             sqlite3_column_int(info.get(), 5) == kExpected[seen].pk;
        ++seen;
        if (!matches) {
            code = SQLITE_OK; // a readable table, just not ours
            return false;
        }
    }
    if (code != SQLITE_DONE) return false;
    code = SQLITE_OK;
    return seen == std::size(kExpected);
}

bool FolderWritable(const std::string& file) {
    const auto slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash == 0 ? 1 : slash);
    return ::access(folder.c_str(), W_OK) == 0;
}

// Opens path and decides whether it holds our settings. Ok carries the loaded values and a
// connection ready for writes (or none, when the file can only be read).
Attempt TryOpen(const std::string& path) {
    // This SQLite reads names starting with "file:" as URIs, whose options (mode=memory,
    // vfs=...) would change what the path means; a "./" in front keeps it a plain file name.
    const std::string fileName = path.rfind("file:", 0) == 0 ? "./" + path : path;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(fileName.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (!db) return Fail(Verdict::Unusable, "out of memory");
    sqlite3_extended_result_codes(db.get(), 1);
    if (code != SQLITE_OK) {
        // A regular file that we may not even read is as good as damaged; a folder in its
        // place, or a folder we cannot create in, is not ours to move.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 && (errno == EACCES || errno == EPERM))
                return Fail(Verdict::NotOurs, "cannot be read: " + ErrnoText(errno));
            if (fd >= 0) ::close(fd);
        } else if (!Exists(path)) {
            const auto slash = path.find_last_of('/');
            const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
            if (::access(folder.c_str(), W_OK) != 0)
                return Fail(Verdict::Unusable, "cannot create it in " + folder + ": " + ErrnoText(errno));
        }
        return Fail(db.get(), code);
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // While we are still judging the file, closing must not checkpoint its WAL into it: a file
    // we move aside should be left as we found it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // A damaged page can pass simple queries; integrity_check reads every page and, unlike
    // quick_check, also holds each index against its table: a file whose index disagrees with
    // the table passes quick_check, opens, and then refuses every write.
    std::string check;
    if ((code = QueryText(db.get(), "PRAGMA integrity_check", check)) != SQLITE_OK) return Fail(db.get(), code);
    if (check != "ok") return Fail(Verdict::NotOurs, "failed integrity_check: " + check);

    sqlite3_int64 version = 0, objects = 0;
    if ((code = QueryInt(db.get(), "PRAGMA user_version", version)) != SQLITE_OK ||
        (code = QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return Fail(db.get(), code);
    const bool fresh = version == 0 && objects == 0;
    if (!fresh) {
        if (version != kSchemaVersion)
            return Fail(Verdict::NotOurs, "another program's schema (user_version " + std::to_string(version) + ")");
        if (!SettingsTableIsOurs(db.get(), code))
            return code != SQLITE_OK ? Fail(db.get(), code)
                                     : Fail(Verdict::NotOurs, "another program's settings table");
    }

    Attempt attempt;
    attempt.readOnly = sqlite3_db_readonly(db.get(), "main") == 1;
    if (!fresh) {
        StmtPtr all = Prepare(db.get(), "SELECT key, value FROM settings", code);
        if (code != SQLITE_OK) return Fail(db.get(), code);
        while ((code = sqlite3_step(all.get())) == SQLITE_ROW) {
            const sqlite3_int64 value = sqlite3_column_int64(all.get(), 1);
            if (sqlite3_column_type(all.get(), 0) != SQLITE_TEXT ||
                sqlite3_column_type(all.get(), 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX)
                return Fail(Verdict::NotOurs, "holds a setting that is not a 32-bit integer");
            attempt.values.emplace(ColumnString(all.get(), 0), static_cast<int>(value));
        }
        if (code != SQLITE_DONE) return Fail(db.get(), code);
    }

    if (attempt.readOnly && ::access(path.c_str(), W_OK) == 0 && FolderWritable(path)) {
        // SQLite opens a file read-only when its header asks for a newer format to write it
        // (or is damaged so): the disk would take our writes, this file never will. It goes
        // aside like any unusable file, and its settings live on in the fresh one.
        Attempt aside = Fail(Verdict::NotOurs, "opens read-only though the disk is writable (a newer or damaged header)");
        aside.values = std::move(attempt.values);
        aside.carryValues = true;
        return aside;
    }
    if (attempt.readOnly) {
        if (fresh) return Fail(Verdict::Unusable, "the file is read-only");
    } else {
        std::string mode;
        if ((code = QueryText(db.get(), "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return Fail(db.get(), code);
        if (mode != "wal") Log::Info("Settings store " + path + " keeps journal mode " + mode + " (WAL unavailable)");
        if ((code = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Fail(db.get(), code);
        if (fresh) {
            // Table and version together, so a crash never leaves an unmarked half-made store.
            const std::string init = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                     "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
            if ((code = sqlite3_exec(db.get(), init.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
                Attempt failed = Fail(db.get(), code);
                sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
                return failed;
            }
        }
    }

    auto connection = std::make_unique<SettingsStore::Connection>();
    if (!attempt.readOnly) {
        connection->upsert = Prepare(db.get(),
            "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value", code);
        if (code == SQLITE_OK) connection->deleteOne = Prepare(db.get(), "DELETE FROM settings WHERE key=?1", code);
        if (code == SQLITE_OK) connection->deleteAll = Prepare(db.get(), "DELETE FROM settings", code);
        if (code != SQLITE_OK) return Fail(db.get(), code);
    }
    // The file is ours: from here on, a clean close folds the WAL back into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    connection->db = std::move(db);
    attempt.connection = std::move(connection);
    attempt.verdict = Verdict::Ok;
    return attempt;
}

} // namespace

std::string DefaultSettingsPath() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/sneakypuff/settings.db";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/sneakypuff/settings.db";
    return {};
}

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::InMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore()); }

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
    auto store = InMemory();
    const std::string inMemory = "; settings will be kept in memory only";
    if (path.empty()) {
        Log::Error("Settings store has no path" + inMemory);
        return store;
    }
    std::string cause;
    if (!CreateParentFolders(path, cause)) {
        Log::Error("Settings store " + path + " cannot be opened (" + cause + ")" + inMemory);
        return store;
    }
    Attempt attempt = TryOpen(path);
    if (attempt.verdict == Verdict::NotOurs) {
        const std::string first = "Settings store " + path + " is not usable (" + attempt.cause + ")";
        std::string moved;
        if (!MoveAside(path, moved, cause)) {
            Log::Error(first + " and could not be moved aside (" + cause + ")" + inMemory);
            if (attempt.carryValues) store->values = std::move(attempt.values);
            return store;
        }
        std::map<std::string, int, std::less<>> carried;
        if (attempt.carryValues) carried = std::move(attempt.values);
        attempt = TryOpen(path);
        if (attempt.verdict != Verdict::Ok) {
            Log::Error(first + "; moved it to " + moved + ", but a fresh store could not be made (" +
                       attempt.cause + ")" + inMemory);
            store->values = std::move(carried);
            return store;
        }
        Log::Error(first + "; moved it to " + moved + " and started a fresh one" +
                   (carried.empty() ? "" : " with its " + std::to_string(carried.size()) + " settings"));
        store->values = std::move(attempt.values);
        store->path = path;
        store->connection = std::move(attempt.connection);
        for (const auto& [key, value] : carried) store->SetInt(key, value);
        return store;
    } else if (attempt.verdict == Verdict::Unusable) {
        Log::Error("Settings store " + path + " cannot be opened (" + attempt.cause + ")" + inMemory);
        return store;
    } else if (attempt.readOnly) {
        Log::Error("Settings store " + path + " is read-only; changes will be kept in memory only");
    }
    store->values = std::move(attempt.values);
    store->path = path;
    if (!attempt.readOnly) store->connection = std::move(attempt.connection);
    return store;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void SettingsStore::SetInt(std::string_view key, int value) {
    const auto found = values.find(key);
    if (found != values.end()) {
        if (found->second == value) return;
        found->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
    Commit(Write::Upsert, key, value);
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    Commit(Write::DeleteOne, key);
}

void SettingsStore::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    Commit(Write::DeleteAll);
}

std::vector<std::pair<std::string, int>> SettingsStore::All() const { return {values.begin(), values.end()}; }

const std::string& SettingsStore::Path() const { return path; }

bool SettingsStore::Persistent() const { return connection != nullptr; }

void SettingsStore::Commit(Write write, std::string_view key, int value) {
    if (!connection) return;
    sqlite3* db = connection->db.get();
    sqlite3_stmt* stmt = write == Write::Upsert      ? connection->upsert.get()
                         : write == Write::DeleteOne ? connection->deleteOne.get()
                                                     : connection->deleteAll.get();
    int code = SQLITE_OK;
    if (write != Write::DeleteAll) {
        // An empty view may have no data pointer, which SQLite would bind as NULL, not "".
        // SQLITE_STATIC: the key outlives the statement's single step just below.
        const char* text = key.data() ? key.data() : "";
        code = key.size() > INT_MAX ? SQLITE_TOOBIG
                                    : sqlite3_bind_text(stmt, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
        if (code == SQLITE_OK && write == Write::Upsert) code = sqlite3_bind_int(stmt, 2, value);
    }
    if (code == SQLITE_OK) code = sqlite3_step(stmt);
    if (code == SQLITE_DONE) code = SQLITE_OK;
    const std::string cause = code == SQLITE_OK ? std::string() : Cause(db, code);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (code == SQLITE_OK) return;
    // Once the disk has refused a change it would refuse (or stall on) the next ones too, and a
    // later success would leave the file with some changes and not others: stop writing.
    Log::Error("Settings store " + path + " cannot be written (" + cause + "); changes will be kept in memory only");
    connection.reset();
}

} // namespace engine
