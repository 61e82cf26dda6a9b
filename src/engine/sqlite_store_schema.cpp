// Judging the schema of a store: the objects sqlite_schema lists, held against those a fresh
// store of the same kind gets.
#include "engine/sqlite_store_schema.h"

#include <map>
#include <utility>

#include "engine/sqlite_store.h"

namespace engine::sqlite {
namespace {

// The objects of a database as sqlite_schema lists them: (type, name) to (tbl_name, sql).
using Schema = std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>>;

int ReadSchema(sqlite3* db, Schema& schema) {
    int code = SQLITE_OK;
    StmtPtr rows = Prepare(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", code);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW)
        schema[{ColumnString(rows.get(), 0), ColumnString(rows.get(), 1)}] = {ColumnString(rows.get(), 2),
                                                                               ColumnString(rows.get(), 3)};
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

} // namespace

int SchemaProblem(sqlite3* db, const std::string& createSql, std::string& problem) {
    Schema found, ours;
    int code = ReadSchema(db, found);
    if (code != SQLITE_OK) return code;
    sqlite3* raw = nullptr;
    code = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr fresh(raw);
    if (code == SQLITE_OK) code = sqlite3_exec(fresh.get(), createSql.c_str(), nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = ReadSchema(fresh.get(), ours);
    if (code != SQLITE_OK) return code == SQLITE_NOMEM ? code : SQLITE_INTERNAL;
    // A name from the file goes into a log line: long enough to recognise, never a page long.
    auto named = [](const std::pair<std::string, std::string>& object) {
        return object.first + " \"" + object.second.substr(0, 60) + "\"";
    };
    for (const auto& [object, definition] : found) {
        // SQLite's own statistics (ANALYZE) change nothing that is read or written.
        if (object.first == "table" && object.second.rfind("sqlite_stat", 0) == 0) continue;
        const auto expected = ours.find(object);
        if (expected == ours.end()) {
            problem = "holds a " + named(object) + " that is not ours";
            return SQLITE_OK;
        }
        if (expected->second != definition) {
            problem = "its " + named(object) + " is not ours";
            return SQLITE_OK;
        }
    }
    for (const auto& entry : ours)
        if (found.find(entry.first) == found.end()) {
            problem = "lacks its " + named(entry.first);
            return SQLITE_OK;
        }
    return SQLITE_OK;
}


} // namespace engine::sqlite
