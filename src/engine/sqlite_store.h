// What every SQLite file of the game shares (the settings store, the local leaderboard): open
// and check at start-up, move a file that SQLite finds damaged or that is not exactly ours
// aside (numbered, never deleted) and start a fresh one, read a file that cannot be written
// (a read-only folder or disk, a folder where its journal belongs) and keep changes in memory,
// WAL with synchronous=FULL, and one clear log line for each way it can go wrong, after which
// the store plays on from memory.
#pragma once
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// "file is not a database (SQLite code 26)", plus the system's reason when there is one.
std::string Cause(sqlite3* db, int code);
StmtPtr Prepare(sqlite3* db, const char* sql, int& code);
// Steps a bound write once. Another copy of the game holding the lock past the short wait of
// play is waited for longer rather than costing the write (and, as a failed write stops the
// store, every write after it). The first write of a session syncs the database file before it
// commits: a fresh file is made without waiting for the disk.
int StepWrite(sqlite3* db, sqlite3_stmt* stmt);
// A text column as bytes (embedded NULs kept); empty for NULL.
std::string ColumnString(sqlite3_stmt* stmt, int column);
// Binds a view as text, kept by the caller until the statement is reset: an empty view may have
// no data pointer, which SQLite would bind as NULL; one too long for SQLite is SQLITE_TOOBIG.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text);

// A kind of store: how its files are recognised, made and read.
struct StoreKind {
    std::string label;        // starts every log line: "Settings store"
    std::string what;         // what stays in memory when the file fails: "settings"
    int schemaVersion = 0;    // PRAGMA user_version of our files; anything else is another program's
    std::string createSql;    // the whole schema of a fresh file: a file of ours holds exactly this
    // Reads the content of a file that is ours (not called for a fresh one). Returns an SQLite
    // code; sets `notOurs` when the content is not what we write.
    std::function<int(sqlite3* db, std::string& notOurs)> load;
    // Prepares the statements for writing (a writable file only). Returns an SQLite code.
    std::function<int(sqlite3* db)> prepare;
    // How many items `load` read (for the log line of a file whose content is carried over).
    std::function<size_t()> loadedCount;
};

// The open store: `db` is null when it lives in memory; a file that cannot be written is open
// for reading only (`readOnly`).
// `load` may have run on a file that was then judged not ours: what it read counts when `db` is
// set and the file was not `fresh`, or when `carried` is set. A file that SQLite opens read-only
// on a writable disk (a newer or damaged header) can be read but never written again: it goes
// aside like any unusable file, and `carried` says that what it held belongs in the fresh store
// (or in memory, when there is no fresh one).
struct OpenedStore {
    DbPtr db;
    bool readOnly = false;
    bool fresh = false;
    bool carried = false;
};

/// Opens or creates the store at `path`, creating missing parent folders (mode 0700). Never
/// throws; everything that goes wrong is logged and ends in a store kept in memory.
OpenedStore OpenStore(const std::string& path, const StoreKind& kind);

/// Hands an opened store to its owner in the order that matters: what `load` read is kept
/// (`keepLoaded`) when the file is ours, or when it was carried from a file that went aside;
/// with a file, the owner's path is set and it gets the database to write to (a read-only file
/// is only read: its statements go before it); last, the carried items are written again into
/// the fresh file (`rewriteCarried`).
template <class Connection>
void Adopt(OpenedStore opened, const std::string& path, std::string& ownerPath, std::unique_ptr<Connection> statements,
           std::unique_ptr<Connection>& connection, const std::function<void()>& keepLoaded,
           const std::function<void()>& rewriteCarried) {
    if (!opened.db) {
        if (opened.carried) keepLoaded();
        return;
    }
    if (!opened.fresh) keepLoaded();
    ownerPath = path;
    if (!opened.readOnly) {
        statements->db = std::move(opened.db);
        connection = std::move(statements);
    } else {
        statements.reset();
    }
    if (opened.carried) rewriteCarried();
}

/// The line for the first write that fails; the caller then stops writing: once the disk has
/// refused a change, a later success would leave the file with some changes and not others.
void LogWriteFailure(const std::string& label, const std::string& path, const std::string& cause);

/// Folds the write-ahead log into the database file and empties the log, so that the file alone
/// holds every committed change: what a copy or a backup of it takes while the game sits in the
/// background, where the system may end it without a word. The changes were safe in the log
/// before; a checkpoint that cannot finish (another reader) is logged and leaves them there.
void Checkpoint(sqlite3* db, const std::string& label, const std::string& path);

} // namespace engine::sqlite
