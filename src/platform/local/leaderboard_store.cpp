// The local leaderboards on SQLite, opened and judged like the settings store (sqlite_store.h).
// Reports append a row in one autocommitted INSERT; reads ask the file with bound parameters
// while it is connected and fall back to the rows kept in memory once it is not.
#include "platform/local/leaderboard_store.h"

#include <algorithm>

#include "engine/settings_store.h"
#include "engine/sqlite_store.h"

namespace local {
namespace {

using engine::sqlite::BindText;
using engine::sqlite::Prepare;
using engine::sqlite::StmtPtr;

constexpr int kSchemaVersion = 0x53504c31;  // "SPL1"
constexpr const char* kLabel = "Leaderboard store";

} // namespace

struct LeaderboardStore::Connection {
    // Members are destroyed in reverse order, so the statements are finalized before the database
    // they belong to closes. Keep db first.
    engine::sqlite::DbPtr db;
    StmtPtr insert, best;  // destroyed before db
};

namespace {

// The callbacks capture rows and statements by reference, so both must outlive the returned kind
// and every use of it.
engine::sqlite::StoreKind LeaderboardKind(std::vector<std::pair<std::string, int64_t>>& rows,
                                          LeaderboardStore::Connection& statements) {
    engine::sqlite::StoreKind kind;
    kind.label = kLabel;
    kind.what = "scores";
    kind.schemaVersion = kSchemaVersion;
    kind.createSql =
        "CREATE TABLE scores(id INTEGER PRIMARY KEY NOT NULL, leaderboard TEXT NOT NULL, score INTEGER NOT NULL); "
        "CREATE INDEX scores_by_board ON scores(leaderboard, score)";
    // Clearing first means a repeated load cannot double the rows. A SQLite failure comes back as
    // its code, while a file with unexpected contents returns SQLITE_OK and says why in notOurs.
    kind.load = [&rows](sqlite3* db, std::string& notOurs) {
        rows.clear();
        int code = SQLITE_OK;
        StmtPtr all = Prepare(db, "SELECT leaderboard, score FROM scores ORDER BY id", code);
        if (code != SQLITE_OK) return code;
        while ((code = sqlite3_step(all.get())) == SQLITE_ROW) {
            // SQLite lets an INTEGER column hold text such as 'abc', which sqlite3_column_int64
            // would quietly read as 0, so the stored type is checked before the value is taken.
            if (sqlite3_column_type(all.get(), 0) != SQLITE_TEXT || sqlite3_column_type(all.get(), 1) != SQLITE_INTEGER) {
                notOurs = "holds a score that is not an integer";
                return SQLITE_OK;
            }
            rows.emplace_back(engine::sqlite::ColumnString(all.get(), 0), sqlite3_column_int64(all.get(), 1));
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };
    kind.prepare = [&statements](sqlite3* db) {
        int code = SQLITE_OK;
        statements.insert = Prepare(db, "INSERT INTO scores(leaderboard, score) VALUES(?1, ?2)", code);
        // Skipped after a failure, so that code still carries the first error.
        if (code == SQLITE_OK)
            statements.best =
                Prepare(db, "SELECT score FROM scores WHERE leaderboard = ?1 ORDER BY score DESC LIMIT ?2", code);
        return code;
    };
    kind.loadedCount = [&rows] { return rows.size(); };
    return kind;
}

} // namespace

std::string LeaderboardPathBeside(const std::string& settingsPath) {
    if (settingsPath.empty()) return {};
    return engine::BesideSettings(settingsPath, "leaderboard.db");
}

// Defaulted here, where Connection is a complete type, because destroying the owned connection
// needs its definition.
LeaderboardStore::LeaderboardStore() = default;
LeaderboardStore::~LeaderboardStore() = default;

std::unique_ptr<LeaderboardStore> LeaderboardStore::InMemory() {
    return std::unique_ptr<LeaderboardStore>(new LeaderboardStore());
}

std::unique_ptr<LeaderboardStore> LeaderboardStore::Open(const std::string& path) {
    auto store = InMemory();
    // Held on the heap so that the statements prepared through the reference stay at the same
    // address when ownership moves to the store.
    auto statements = std::make_unique<Connection>();
    std::vector<std::pair<std::string, int64_t>> rows;
    engine::sqlite::OpenedStore opened = engine::sqlite::OpenStore(path, LeaderboardKind(rows, *statements));
    // A read-only file keeps what it holds for reading from memory; reports are not written.
    engine::sqlite::Adopt(
        std::move(opened), path, store->path, std::move(statements), store->connection,
        [&] { store->rows = std::move(rows); },
        // The scores of a file that went aside because it could not be written live on here.
        [&] {
            // Report appends to the store's own rows, not to the local list being walked, and also
            // writes each score to the file if the store has a connection.
            for (const auto& [board, score] : rows) store->Report(board, score);
        });
    return store;
}

bool LeaderboardStore::Writable() const { return connection != nullptr; }

void LeaderboardStore::Checkpoint() {
    if (connection) engine::sqlite::Checkpoint(connection->db.get(), kLabel, path);
}

// The score goes into memory before anything can fail, so Best still counts it when the write does
// not succeed. True means it reached the file.
bool LeaderboardStore::Report(std::string_view leaderboardId, int64_t score) {
    rows.emplace_back(std::string(leaderboardId), score);
    if (!connection) return false;
    sqlite3_stmt* stmt = connection->insert.get();
    int code = BindText(stmt, 1, leaderboardId);
    if (code == SQLITE_OK) code = sqlite3_bind_int64(stmt, 2, score);
    if (code == SQLITE_OK) code = engine::sqlite::StepWrite(connection->db.get(), stmt);
    if (code == SQLITE_DONE) code = SQLITE_OK;
    // The cause is read before the reset and before the connection is dropped, since either could
    // lose the error text.
    const std::string cause = code == SQLITE_OK ? std::string() : engine::sqlite::Cause(connection->db.get(), code);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (code == SQLITE_OK) return true;
    engine::sqlite::LogWriteFailure(kLabel, path, cause);
    // One failed write ends the use of the file: later reports stay in memory and Best reads from
    // rows. This also finalizes stmt, so it must come after the reset.
    connection.reset();
    return false;
}

// Highest first, duplicates kept: scores 50, 90 and 70 with a count of 2 give 90, 70.
std::vector<int64_t> LeaderboardStore::Best(std::string_view leaderboardId, int count) const {
    std::vector<int64_t> best;
    // SQLite takes a negative LIMIT as no limit, and the cast to size_t below would turn it into a
    // huge size.
    if (count <= 0) return best;
    if (connection) {
        sqlite3_stmt* stmt = connection->best.get();
        int code = BindText(stmt, 1, leaderboardId);
        if (code == SQLITE_OK) code = sqlite3_bind_int(stmt, 2, count);
        while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
            best.push_back(sqlite3_column_int64(stmt, 0));
            // Puts code back to SQLITE_OK so the loop steps again; it ends on SQLITE_DONE or on an
            // error, which the check below tells apart.
            code = SQLITE_OK;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (code == SQLITE_DONE) return best;
        best.clear();  // the file would not answer: the copy in memory holds the same rows
    }
    for (const auto& [board, score] : rows)
        if (board == leaderboardId) best.push_back(score);
    std::sort(best.begin(), best.end(), std::greater<>());
    // Only ever shortens: resizing a smaller list up to count would pad it with scores of 0.
    if (best.size() > static_cast<size_t>(count)) best.resize(static_cast<size_t>(count));
    return best;
}

} // namespace local
