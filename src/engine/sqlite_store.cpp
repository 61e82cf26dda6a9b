// Opening a store of ours on SQLite: judge the file (integrity_check, our user_version, exactly
// our schema, the content its kind reads), move it aside when SQLite finds it damaged or it is
// not ours, and make a fresh one in its place; read a file that cannot be written. Every change
// after that is one autocommitted statement of the store.
#include "engine/sqlite_store.h"

#include "engine/log.h"
#include "engine/sqlite_store_schema.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::sqlite {
namespace {

// Small on purpose: a second copy of the game holding the lock must not stall a frame for long.
constexpr int kBusyTimeoutMs = 100;
// Opening happens once, before the first frame, and giving up there costs every setting for the
// whole session: two copies started together on a busy machine can hold each other off for far
// longer than a frame (a write's fsync, a copy swapped out while it holds the lock).
constexpr int kOpenBusyTimeoutMs = 5000;
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// Codes with which SQLite itself says the bytes on disk are not a store we can read, as opposed
// to the folder, the lock or the disk standing in the way. An I/O error is never the file's
// fault: a folder where its journal belongs fails every read with one, and a store moved aside
// for it would cost the player every setting.
bool MeansBadFile(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return true;
    // Our statements are fixed and sound, so a plain error while reading a file comes from what
    // the file holds: a format number this SQLite does not support, a schema that needs a
    // collation or module we lack. Such a file is not ours to keep using.
    case SQLITE_ERROR: return true;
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

enum class Verdict { Ok, NotOurs, Unusable };

struct Attempt {
    Verdict verdict = Verdict::Unusable;
    std::string cause;
    DbPtr db;
    bool readOnly = false;
    bool fresh = false;
    bool carry = false;  // not ours, but what it holds was read: the fresh store takes it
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

std::string FolderOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? "." : file.substr(0, slash == 0 ? 1 : slash);
}

bool FolderWritable(const std::string& file) { return ::access(FolderOf(file).c_str(), W_OK) == 0; }

bool IsRegularFile(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Judges what an open connection holds: every page sound, our version, exactly our schema and
// content that the kind reads. Ok (without the connection) tells whether it is `fresh`.
Attempt Judge(sqlite3* db, const StoreKind& kind) {
    // A damaged page can pass simple queries; integrity_check reads every page and, unlike
    // quick_check, also holds each index against its table: a file whose index disagrees with
    // the table passes quick_check, opens, and then refuses every write.
    int code = SQLITE_OK;
    std::string check;
    if ((code = QueryText(db, "PRAGMA integrity_check", check)) != SQLITE_OK) return Fail(db, code);
    if (check != "ok") return Fail(Verdict::NotOurs, "failed integrity_check: " + check);

    // Version and tables in one statement, so one snapshot: another copy of the game making
    // the store meanwhile must not look like tables without our version.
    sqlite3_int64 version = 0, objects = 0;
    {
        StmtPtr stmt = Prepare(db, "SELECT user_version, (SELECT count(*) FROM sqlite_schema) FROM pragma_user_version", code);
        if (code != SQLITE_OK) return Fail(db, code);
        if ((code = sqlite3_step(stmt.get())) != SQLITE_ROW) return Fail(db, code);
        version = sqlite3_column_int64(stmt.get(), 0);
        objects = sqlite3_column_int64(stmt.get(), 1);
    }
    Attempt judged;
    judged.verdict = Verdict::Ok;
    judged.fresh = version == 0 && objects == 0;
    if (judged.fresh) return judged;
    if (version != kind.schemaVersion)
        return Fail(Verdict::NotOurs, "another program's schema (user_version " + std::to_string(version) + ")");
    std::string notOurs;
    if ((code = SchemaProblem(db, kind.createSql, notOurs)) != SQLITE_OK) return Fail(db, code);
    if (!notOurs.empty()) return Fail(Verdict::NotOurs, notOurs);
    if (kind.load && (code = kind.load(db, notOurs)) != SQLITE_OK) return Fail(db, code);
    if (!notOurs.empty()) return Fail(Verdict::NotOurs, notOurs);
    return judged;
}

// A failed attempt whose transaction, if one is open, is undone.
Attempt RolledBack(sqlite3* db, Attempt failed) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed;
}

// Opens path and decides whether it holds a store of this kind. Ok carries the connection,
// loaded and, unless the file can only be read, ready for writes.
Attempt TryOpen(const std::string& path, const StoreKind& kind) {
    // This SQLite reads names starting with "file:" as URIs, whose options (mode=memory,
    // vfs=...) would change what the path means; a "./" in front keeps it a plain file name.
    const std::string fileName = path.rfind("file:", 0) == 0 ? "./" + path : path;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(fileName.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (!db) return Fail(Verdict::Unusable, "out of memory");
    sqlite3_extended_result_codes(db.get(), 1);
    if (code != SQLITE_OK) {
        // A file we may not read, a folder in its place, a folder we cannot create in: none of
        // them is a damaged store, and none is ours to move.
        if (IsRegularFile(path)) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 && (errno == EACCES || errno == EPERM))
                return Fail(Verdict::Unusable, "cannot be read: " + ErrnoText(errno));
            if (fd >= 0) ::close(fd);
        } else if (!Exists(path)) {
            const std::string folder = FolderOf(path);
            if (::access(folder.c_str(), W_OK) != 0)
                return Fail(Verdict::Unusable, "cannot create it in " + folder + ": " + ErrnoText(errno));
        }
        return Fail(db.get(), code);
    }
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    // While we are still judging the file, closing must not checkpoint its WAL into it: a file
    // we move aside should be left as we found it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Attempt attempt = Judge(db.get(), kind);
    if (attempt.verdict != Verdict::Ok) return attempt;
    const bool fresh = attempt.fresh;
    attempt.readOnly = sqlite3_db_readonly(db.get(), "main") == 1;
    if (attempt.readOnly && ::access(path.c_str(), W_OK) == 0 && FolderWritable(path)) {
        // SQLite opens a file read-only when its header asks for a newer format to write it
        // (or is damaged so): the disk would take our writes, this file never will. It goes
        // aside like any unusable file, and what it holds lives on in the fresh one.
        Attempt aside = Fail(Verdict::NotOurs, "opens read-only though the disk is writable (a newer or damaged header)");
        aside.carry = true;
        return aside;
    }
    if (attempt.readOnly) {
        if (fresh) return Fail(Verdict::Unusable, "the file is read-only");
    } else {
        // A fresh file holds nothing of the player's yet, so making it need not wait for the
        // disk (seven syncs, tens of milliseconds before the first frame on a slow disk): a crash
        // now leaves an empty or half-made file that the next start judges like any other, and
        // the first write of the session makes the file itself durable before it commits
        // (StepWrite). Everything after the fresh tables is synchronous=FULL.
        if (fresh && (code = sqlite3_exec(db.get(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Fail(db.get(), code);
        std::string mode;
        // Switching to WAL takes the file for itself, and SQLite's busy handler does not wait
        // for that: another copy of the game opening it at the same moment is waited for here.
        for (int waited = 0; (code = QueryText(db.get(), "PRAGMA journal_mode=WAL", mode)) == SQLITE_BUSY &&
                             waited < kOpenBusyTimeoutMs;
             waited += 5)
            sqlite3_sleep(5);
        if (code != SQLITE_OK) return Fail(db.get(), code);
        if (mode != "wal") Log::Info(kind.label + " " + path + " keeps journal mode " + mode + " (WAL unavailable)");
        if (fresh) {
            // Tables and version together, so a crash never leaves an unmarked half-made store.
            // Another copy of the game started at the same moment may have made them since we
            // looked: under the write lock, look again, and if so judge its store like any other.
            sqlite3_int64 madeMeanwhile = 0;
            if ((code = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK ||
                (code = QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", madeMeanwhile)) != SQLITE_OK)
                return RolledBack(db.get(), Fail(db.get(), code));
            if (madeMeanwhile != 0) {
                sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
                db.reset();
                return TryOpen(path, kind);
            }
            const std::string init =
                kind.createSql + "; PRAGMA user_version=" + std::to_string(kind.schemaVersion) + "; COMMIT;";
            if ((code = sqlite3_exec(db.get(), init.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
                return RolledBack(db.get(), Fail(db.get(), code));
        }
        if ((code = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Fail(db.get(), code);
        if (kind.prepare && (code = kind.prepare(db.get())) != SQLITE_OK) return Fail(db.get(), code);
    }
    // The file is ours: from here on, a clean close folds the WAL back into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    attempt.db = std::move(db);
    attempt.verdict = Verdict::Ok;
    return attempt;
}

// The path as an SQLite URI naming the same file, so that options can follow it.
std::string FileUri(const std::string& path) {
    std::string uri = path.rfind('/', 0) == 0 ? "file://" : "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/._~-", c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// Does a log beside the file hold changes that the file alone lacks?
bool HoldsALog(const std::string& path) {
    for (const char* log : {"-wal", "-journal"}) {
        struct stat st {};
        if (::stat((path + log).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) return true;
    }
    return false;
}

Attempt ReadWith(const std::string& uri, const StoreKind& kind) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    DbPtr db(raw);
    if (!db) return Fail(Verdict::Unusable, "out of memory");
    sqlite3_extended_result_codes(db.get(), 1);
    if (code != SQLITE_OK) return Fail(db.get(), code);
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    Attempt attempt = Judge(db.get(), kind);
    if (attempt.verdict != Verdict::Ok) return attempt;
    if (attempt.fresh) return Fail(Verdict::Unusable, "the file is empty and read-only");
    attempt.readOnly = true;
    attempt.db = std::move(db);
    return attempt;
}

// Reads a store that cannot be opened for writing (a read-only folder or disk, a folder where
// one of its logs belongs), so that what it holds is played with and changes live in memory. A
// WAL file in a folder we cannot write cannot be read at all without its -shm file; with no log
// beside it the file alone is the whole store, which SQLite reads as immutable without one.
Attempt TryRead(const std::string& path, const StoreKind& kind) {
    const std::string uri = FileUri(path);
    Attempt attempt = ReadWith(uri + "?mode=ro", kind);
    if (attempt.verdict != Verdict::Unusable || HoldsALog(path)) return attempt;
    return ReadWith(uri + "?mode=ro&immutable=1", kind);
}

// Why a file that could be read cannot be written, in the player's terms where they exist:
// SQLite's own words for a read-only folder ("attempt to write a readonly database") name
// neither the folder nor what to do.
std::string WhyNotWritable(const std::string& path, const std::string& cause) {
    auto place = [](const std::string& what) { return errno == EROFS ? what + " is on a read-only disk" : what + " is read-only"; };
    if (::access(path.c_str(), W_OK) != 0) return place("the file");
    if (!FolderWritable(path)) return place("its folder " + FolderOf(path));
    for (const char* companion : kCompanions)
        if (Exists(path + companion) && !IsRegularFile(path + companion)) return path + companion + " is not a file";
    return cause.empty() ? "SQLite opens it read-only" : cause;
}

} // namespace

int StepWrite(sqlite3* db, sqlite3_stmt* stmt) {
    // A commit syncs the log, not the database file beside it, and a log whose file never
    // reached the disk is thrown away when the store is next opened. The file may have been made
    // without a sync, by this copy of the game or by another, so the first change of a session
    // makes it durable first (a file already on disk costs almost nothing to sync).
    if (sqlite3_total_changes64(db) == 0) {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods) {
            const int synced = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
            if (synced != SQLITE_OK) return synced;
        }
    }
    int code = sqlite3_step(stmt);
    if ((code & 0xff) != SQLITE_BUSY) return code;
    sqlite3_reset(stmt);  // the bindings stay
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    code = sqlite3_step(stmt);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return code;
}

std::string Cause(sqlite3* db, int code) {
    // A code that did not come from a statement of db (a sync of its file) has no message there.
    std::string text = db && sqlite3_extended_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (SQLite code " + std::to_string(code);
    // The system's errno is only fresh after a failed call into the file system.
    const int primary = code & 0xff;
    const bool fromSystem = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
    if (db && fromSystem && sqlite3_system_errno(db) != 0) text += ", " + ErrnoText(sqlite3_system_errno(db));
    return text + ")";
}

StmtPtr Prepare(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return StmtPtr(stmt);
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > INT_MAX) return SQLITE_TOOBIG;
    return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

OpenedStore OpenStore(const std::string& path, const StoreKind& kind) {
    const std::string inMemory = "; " + kind.what + " will be kept in memory only";
    if (path.empty()) {
        Log::Error(kind.label + " has no path" + inMemory);
        return {};
    }
    std::string cause;
    if (!CreateParentFolders(path, cause)) {
        Log::Error(kind.label + " " + path + " cannot be opened (" + cause + ")" + inMemory);
        return {};
    }
    Attempt attempt = TryOpen(path, kind);
    if (attempt.verdict == Verdict::Unusable && IsRegularFile(path)) {
        // The disk, the folder or a log's place stands in the way, not the file: what it holds
        // is still the player's, so it is read, unless SQLite then finds it damaged.
        Attempt read = TryRead(path, kind);
        if (read.verdict == Verdict::Ok) read.cause = attempt.cause;
        if (read.verdict != Verdict::Unusable) attempt = std::move(read);
    }
    if (attempt.verdict == Verdict::NotOurs) {
        const bool carry = attempt.carry;
        const std::string first = kind.label + " " + path + " is not usable (" + attempt.cause + ")";
        std::string moved;
        OpenedStore inMemoryOnly;
        inMemoryOnly.carried = carry;
        if (!MoveAside(path, moved, cause)) {
            Log::Error(first + " and could not be moved aside (" + cause + ")" + inMemory);
            return inMemoryOnly;
        }
        attempt = TryOpen(path, kind);
        if (attempt.verdict != Verdict::Ok) {
            Log::Error(first + "; moved it to " + moved + ", but a fresh store could not be made (" + attempt.cause +
                       ")" + inMemory);
            return inMemoryOnly;
        }
        const size_t items = carry && kind.loadedCount ? kind.loadedCount() : 0;
        Log::Error(first + "; moved it to " + moved + " and started a fresh one" +
                   (items == 0 ? "" : " with its " + std::to_string(items) + " " + kind.what));
        return OpenedStore{std::move(attempt.db), attempt.readOnly, attempt.fresh, carry};
    } else if (attempt.verdict == Verdict::Unusable) {
        Log::Error(kind.label + " " + path + " cannot be opened (" + attempt.cause + ")" + inMemory);
        return {};
    } else if (attempt.readOnly) {
        const size_t items = kind.loadedCount ? kind.loadedCount() : 0;
        Log::Error(kind.label + " " + path + " cannot be written (" + WhyNotWritable(path, attempt.cause) + "); its " +
                   std::to_string(items) + " " + kind.what + " were read and changes will be kept in memory only");
    }
    return OpenedStore{std::move(attempt.db), attempt.readOnly, attempt.fresh, false};
}

void LogWriteFailure(const std::string& label, const std::string& path, const std::string& cause) {
    Log::Error(label + " " + path + " cannot be written (" + cause + "); changes will be kept in memory only");
}

void Checkpoint(sqlite3* db, const std::string& label, const std::string& path) {
    int logged = 0, moved = 0;
    const int code = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logged, &moved);
    if (code != SQLITE_OK)
        Log::Error(label + " " + path + ": its log could not be folded into the file (" + Cause(db, code) + ")");
}

} // namespace engine::sqlite
