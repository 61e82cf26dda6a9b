// What the two stores have in common below the store itself: a connection that runs the
// service's prepared statements, and a pool of them. The statements and the schema are the
// same text on both databases (SQLite reads $1 as a parameter too).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace online {

enum class Statement {
    InsertPlayer,
    PlayerByToken,
    FindPlay,
    InsertScore,
    LockPlayer,
    BestScore,
    UpsertBest,
    CountBest,
    BestOf,
    CountAhead,
    Top,
    AboveTied,
    Above,
    BelowTied,
    Below,
    CountScores,
    SchemaVersion,
    RecordMigration,
};

/// The statement's text, $1… its parameters.
const char* StatementSql(Statement statement);
inline constexpr int kStatementCount = static_cast<int>(Statement::RecordMigration) + 1;

using Param = std::variant<int64_t, std::string>;
// A row's columns as text (NULL as empty).
using Row = std::vector<std::string>;

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual std::vector<Row> Run(Statement statement, const std::vector<Param>& params) = 0;
    // A write transaction: on SQLite it takes the write lock at once, so two writers never
    // deadlock upgrading their read locks.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
    virtual bool IsPostgres() const = 0;
    // The schema's own text (the migrations), never anything from outside.
    virtual void Execute(const char* sql) = 0;
};

/// Brings the schema up to this service's version, once, whoever else starts at the same time.
/// Throws StoreError for a schema newer than this service knows.
void Migrate(SqlConnection& connection);
inline constexpr int kSchemaVersion = 2;

// Connections handed to one thread at a time.
class ConnectionPool {
public:
    explicit ConnectionPool(std::vector<std::unique_ptr<SqlConnection>> connections);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
            : pool(&pool), connection(std::move(connection)) {}
        Lease(Lease&&) = default;
        ~Lease();
        SqlConnection* operator->() const { return connection.get(); }
        SqlConnection& operator*() const { return *connection; }

    private:
        ConnectionPool* pool;
        std::unique_ptr<SqlConnection> connection;
    };
    Lease Take();

private:
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<SqlConnection>> idle;
};

int64_t ToInteger(const std::string& text);

} // namespace online

namespace online {
class Store;
/// The store over its connections, once the first has migrated the schema.
std::unique_ptr<Store> MakeSqlStore(const char* kind, std::vector<std::unique_ptr<SqlConnection>> connections);
} // namespace online
