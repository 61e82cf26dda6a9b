// Whether the schema of a store's file is exactly ours.
#pragma once
#include <sqlite3.h>

#include <string>

namespace engine::sqlite {

// Sets `problem` to what is wrong with the schema of a store's file, or leaves it empty when it
// is exactly the one that `createSql` makes (made again, in memory, to compare). A trigger, a view or
// a table of anyone else's would act on our writes behind our back (a trigger that empties the
// table loses every change without an error), and a column that merely looks like ours (a key
// that ignores case) would merge settings.
// Returns an SQLite code.
int SchemaProblem(sqlite3* db, const std::string& createSql, std::string& problem);

} // namespace engine::sqlite
