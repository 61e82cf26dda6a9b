// The schema, as numbered migrations applied in order in one transaction each. A migration is
// never edited once released: a change of the schema is a new one at the end.
#include <ctime>
#include <string>

#include "server/sql_connection.h"
#include "server/store.h"

namespace online {

namespace {

// The text both databases read, then each one's own (an identity column is spelt differently).
struct Migration {
    int version;
    const char* common;
    const char* sqlite;
    const char* postgres;
};

// 1: players, every accepted score with its record, and each player's best per level (the
// boards), ranked by the index on (level, score DESC).
const Migration kMigrations[] = {
    {1,
     "CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE,"
     " created_at BIGINT NOT NULL);"
     "CREATE TABLE best (level INTEGER NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),"
     " score INTEGER NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (level, player_id));"
     "CREATE INDEX best_board ON best (level, score DESC, seq)",
     "CREATE TABLE scores (seq INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL REFERENCES players(id),"
     " level INTEGER NOT NULL, score INTEGER NOT NULL, record_hash TEXT NOT NULL UNIQUE, rules TEXT NOT NULL,"
     " record TEXT NOT NULL, accepted_at BIGINT NOT NULL)",
     "CREATE TABLE scores (seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
     " player_id TEXT NOT NULL REFERENCES players(id), level INTEGER NOT NULL, score INTEGER NOT NULL,"
     " record_hash TEXT NOT NULL UNIQUE, rules TEXT NOT NULL, record TEXT NOT NULL, accepted_at BIGINT NOT NULL)"},
    // A player's rank is summed from how many bests each score has, not counted over every best
    // above it: a read costs the distinct scores above, not the players.
    {2,
     "CREATE TABLE best_counts (level INTEGER NOT NULL, score INTEGER NOT NULL, n BIGINT NOT NULL,"
     " PRIMARY KEY (level, score));"
     "INSERT INTO best_counts (level, score, n) SELECT level, score, COUNT(*) FROM best GROUP BY level, score",
     "", ""},
};
static_assert(sizeof kMigrations / sizeof kMigrations[0] == kSchemaVersion);

} // namespace

void Migrate(SqlConnection& connection) {
    connection.Begin();
    try {
        // Several services starting on one PostgreSQL take turns; SQLite's write lock does that.
        if (connection.IsPostgres()) connection.Execute("SELECT pg_advisory_xact_lock(7245601)");
        connection.Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
                           " applied_at BIGINT NOT NULL)");
        const std::vector<Row> rows = connection.Run(Statement::SchemaVersion, {});
        const int64_t version = rows.empty() ? 0 : ToInteger(rows[0][0]);
        if (version > kSchemaVersion)
            throw StoreError("the database's schema is version " + std::to_string(version) +
                             ", newer than this service's " + std::to_string(kSchemaVersion));
        for (const Migration& m : kMigrations) {
            if (m.version <= version) continue;
            connection.Execute(m.common);
            if (const char* own = connection.IsPostgres() ? m.postgres : m.sqlite; *own) connection.Execute(own);
            connection.Run(Statement::RecordMigration, {int64_t{m.version}, static_cast<int64_t>(std::time(nullptr))});
        }
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

} // namespace online
