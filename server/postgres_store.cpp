// The store on PostgreSQL through libpq: every statement prepared once per connection and run
// with its values apart from its text, so that several services, on several machines, can share
// one database.
#include <libpq-fe.h>

#include <array>
#include <memory>

#include "server/sql_connection.h"
#include "server/store.h"

namespace online {

namespace {

struct ResultClear {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

// One libpq connection and the statements prepared on it. A flag in prepared is true only while
// the server's present session knows that statement, so whatever renews the session must clear the
// flags.
class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& conninfo) : conn(PQconnectdb(conninfo.c_str())) {
        if (!conn) throw StoreError("PostgreSQL: out of memory");
        if (PQstatus(conn) != CONNECTION_OK) {
            // The message lives inside the connection object, so it is copied before PQfinish
            // frees it. The destructor does not run when a constructor throws, hence the explicit
            // PQfinish.
            std::string why = PQerrorMessage(conn);
            PQfinish(conn);
            while (!why.empty() && why.back() == '\n') why.pop_back();
            throw StoreError("PostgreSQL: cannot connect: " + why);
        }
        // The server's notices (a table that exists already) are no news to a log.
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    }
    ~PostgresConnection() override { PQfinish(conn); }

    std::vector<Row> Run(Statement statement, const std::vector<Param>& params) override {
        const std::string name = "s" + std::to_string(static_cast<int>(statement));
        if (!prepared[static_cast<size_t>(statement)]) {
            // No parameter types are given: the server infers them from the statement, and every
            // value can travel as text.
            Check(Result(PQprepare(conn, name.c_str(), StatementSql(statement), 0, nullptr)), PGRES_COMMAND_OK,
                  StatementSql(statement));
            // Set only after Check has passed, so a statement that failed to prepare is prepared
            // again on its next use.
            prepared[static_cast<size_t>(statement)] = true;
        }
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const Param& p : params)
            texts.push_back(std::holds_alternative<int64_t>(p) ? std::to_string(std::get<int64_t>(p))
                                                                : std::get<std::string>(p));
        // These pointers lead into texts, which must be complete before the first is taken and
        // must outlive the call below.
        std::vector<const char*> values;
        for (const std::string& t : texts) values.push_back(t.c_str());
        Result result(PQexecPrepared(conn, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                     nullptr, 0));
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        // A statement that returns no rows ends in PGRES_COMMAND_OK: Check lets it through and the
        // answer is empty. Any other status makes Check throw.
        if (status != PGRES_TUPLES_OK) {
            Check(std::move(result), PGRES_COMMAND_OK, StatementSql(statement));
            return {};
        }
        std::vector<Row> rows;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            Row row;
            for (int c = 0; c < PQnfields(result.get()); ++c)
                row.emplace_back(PQgetvalue(result.get(), r, c), static_cast<size_t>(PQgetlength(result.get(), r, c)));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void Begin() override { Execute("BEGIN"); }
    void Commit() override { Execute("COMMIT"); }
    // Runs while another error is already being handled, so its own failure is dropped rather than
    // thrown.
    void Rollback() noexcept override { PQclear(PQexec(conn, "ROLLBACK")); }
    bool IsPostgres() const override { return true; }
    // PQexec takes several statements separated by semicolons, which a prepared statement cannot;
    // the migrations depend on that.
    void Execute(const char* sql) override {
        Result result(PQexec(conn, sql));
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_TUPLES_OK) return;
        Check(std::move(result), PGRES_COMMAND_OK, sql);
    }

private:
    void Check(Result result, ExecStatusType expected, const char* doing) {
        if (result && PQresultStatus(result.get()) == expected) return;
        std::string why = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn);
        while (!why.empty() && why.back() == '\n') why.pop_back();
        // A connection the server dropped is made again for the next request.
        if (PQstatus(conn) == CONNECTION_BAD) {
            // The new session has none of the old one's prepared statements, so the flags go with
            // it. The failed statement is not run again here: the caller still gets the error.
            PQreset(conn);
            prepared.fill(false);
        }
        throw StoreError("PostgreSQL: " + why + " in " + doing);
    }

    PGconn* conn;
    std::array<bool, kStatementCount> prepared{};
};

} // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo, int connections) {
    std::vector<std::unique_ptr<SqlConnection>> pool;
    // Every connection is opened now, at least one, so a database that cannot be reached fails
    // here rather than at the first request.
    for (int i = 0; i < std::max(1, connections); ++i) pool.push_back(std::make_unique<PostgresConnection>(conninfo));
    return MakeSqlStore("postgresql", std::move(pool));
}

} // namespace online
