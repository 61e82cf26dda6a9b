// Which store a --database value names.
#include <regex>
#include <stdexcept>

#include "server/store.h"

namespace online {

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
// An equals sign anywhere counts as a libpq key=value string, so OpenStore has to test for sqlite:
// first; otherwise sqlite:a=b.db would go to PostgreSQL.
bool IsPostgres(const std::string& database) {
    return StartsWith(database, "postgresql://") || StartsWith(database, "postgres://") ||
           database.find('=') != std::string::npos;
}
} // namespace

std::unique_ptr<Store> OpenStore(const std::string& database, int connections) {
    if (StartsWith(database, "sqlite:")) {
        const std::string path = database.substr(7);
        if (path.empty()) throw std::invalid_argument("sqlite: needs a file: sqlite:PATH");
        return OpenSqliteStore(path, connections);
    }
    if (IsPostgres(database)) return OpenPostgresStore(database, connections);
    // The value may hold a password even when its form is not recognised, so the message quotes it
    // only through RedactedDatabase.
    throw std::invalid_argument("\"" + RedactedDatabase(database) +
                                "\" names no database: sqlite:PATH, postgresql://… or a libpq key=value string");
}

std::string RedactedDatabase(const std::string& database) {
    if (StartsWith(database, "sqlite:")) return database;
    // user:password@ in a URL, password=… in a conninfo.
    static const std::regex inUrl(R"(^(postgres(ql)?://[^/@:]*):[^/@]*@)");
    static const std::regex inConninfo(R"((^|\s)password\s*=\s*('([^'\\]|\\.)*'|\S+))");
    std::string text = std::regex_replace(database, inUrl, "$1:***@");
    return std::regex_replace(text, inConninfo, "$1password=***");
}

} // namespace online
