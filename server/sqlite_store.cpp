// The store on an embedded SQLite file: WAL with synchronous=FULL (a commit is on the disk before
// the service answers), foreign keys on, and a writer that finds the file locked waits for it.
#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "server/sql_connection.h"
#include "server/store.h"

namespace online {

namespace {

// Runs the shared statements on an SQLite file through a pool of connections. OpenSqliteStore
// makes the file's folder if needed, opens the connections and hands them to MakeSqlStore, which
// migrates the schema through the first. Each connection compiles a statement when it is first
// run, keeps it until the connection closes, and returns its rows as text. Failures are thrown as
// StoreError, except in Rollback, which drops them.
constexpr int kBusyTimeoutMs = 10000;

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        sqlite3* raw = nullptr;
        // NOMUTEX leaves out SQLite's own lock on the connection, so only one thread may use it at
        // a time; the pool's leases see to that.
        const int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                         nullptr);
        // A failed open usually still yields a handle: Fail reads its message and the catch closes
        // it, as no destructor runs after a constructor throws.
        db = raw;
        try {
            if (code != SQLITE_OK) Fail("cannot open " + path, code);
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            Execute("PRAGMA journal_mode=WAL");
            Execute("PRAGMA synchronous=FULL");
            Execute("PRAGMA foreign_keys=ON");
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    ~SqliteConnection() override {
        for (sqlite3_stmt* stmt : prepared) sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }

    std::vector<Row> Run(Statement statement, const std::vector<Param>& params) override {
        sqlite3_stmt* stmt = Prepared(statement);
        // Bindings outlive a reset, so both calls are needed to keep the last run's values out of
        // this one.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < params.size(); ++i) {
            // params[0] goes to $1. SQLite treats $1 as a name, so one bind serves each repeat of
            // it, as in CountAhead.
            const std::string name = "$" + std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
            if (index == 0) throw StoreError(std::string("no parameter ") + name + " in " + StatementSql(statement));
            int code = SQLITE_OK;
            if (const auto* number = std::get_if<int64_t>(&params[i]))
                code = sqlite3_bind_int64(stmt, index, *number);
            else {
                const std::string& text = std::get<std::string>(params[i]);
                code = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            if (code != SQLITE_OK) Fail("cannot bind", code);
        }
        std::vector<Row> rows;
        for (;;) {
            const int code = sqlite3_step(stmt);
            if (code == SQLITE_DONE) break;
            if (code != SQLITE_ROW) {
                // Ends the failed statement before the throw; the reset keeps its error, so Fail
                // still finds the message.
                sqlite3_reset(stmt);
                Fail(StatementSql(statement), code);
            }
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))) : std::string());
            }
            rows.push_back(std::move(row));
        }
        // Without this the statement could stay active and hold its read lock while the connection
        // sits in the pool.
        sqlite3_reset(stmt);
        return rows;
    }

    void Begin() override { Execute("BEGIN IMMEDIATE"); }
    void Commit() override { Execute("COMMIT"); }
    // The result is ignored: SQLite may have rolled back by itself after an error, and then this
    // fails harmlessly.
    void Rollback() noexcept override { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
    bool IsPostgres() const override { return false; }
    void Execute(const char* sql) override {
        char* message = nullptr;
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (code == SQLITE_OK) return;
        std::string what = message ? message : "";
        sqlite3_free(message);
        throw StoreError(std::string("SQLite: ") + what + " (code " + std::to_string(code) + ") in " + sql);
    }

private:
    [[noreturn]] void Fail(const std::string& doing, int code) {
        throw StoreError("SQLite: " + std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) + " (code " +
                         std::to_string(code) + "): " + doing);
    }
    sqlite3_stmt* Prepared(Statement statement) {
        // A reference, so that preparing fills the slot itself; a failed prepare leaves it null
        // and the next call tries again.
        sqlite3_stmt*& stmt = prepared[static_cast<size_t>(statement)];
        if (!stmt) {
            const int code = sqlite3_prepare_v3(db, StatementSql(statement), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (code != SQLITE_OK) Fail(StatementSql(statement), code);
        }
        return stmt;
    }

    sqlite3* db = nullptr;
    // Indexed by the Statement's value, so RecordMigration, which sets the size, must stay the
    // last enumerator.
    std::array<sqlite3_stmt*, kStatementCount> prepared{};
};

} // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!parent.empty() && !std::filesystem::exists(parent, error)) {
        std::filesystem::create_directories(parent, error);
        if (error) throw StoreError("cannot make the folder " + parent.string() + ": " + error.message());
        // Only a folder made here is narrowed to its owner; an existing one keeps its permissions.
        std::filesystem::permissions(parent, std::filesystem::perms::owner_all, error);
    }
    std::vector<std::unique_ptr<SqlConnection>> pool;
    // A count of 0 or less still opens one, since MakeSqlStore refuses an empty list.
    for (int i = 0; i < std::max(1, connections); ++i) pool.push_back(std::make_unique<SqliteConnection>(path));
    return MakeSqlStore("sqlite", std::move(pool));
}

} // namespace online
