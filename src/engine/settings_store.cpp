// Stored settings on SQLite: open-and-check at start-up, moving a bad file aside (both shared with
// the game's other stores, sqlite_store.h), then one autocommitted statement per change (WAL,
// synchronous=FULL, so a killed process loses nothing that SetInt already returned from). Every
// key and value travels as a bound parameter.
#include "engine/settings_store.h"

#include "engine/log.h"
#include "engine/sqlite_store.h"

#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

using sqlite::Prepare;
using sqlite::StmtPtr;

// PRAGMA user_version marks a database as ours; any other value means another program's file.
constexpr int kSchemaVersion = 0x53505331; // "SPS1"

} // namespace

struct SettingsStore::Connection {
    sqlite::DbPtr db;
    StmtPtr upsert, deleteOne, deleteAll; // destroyed before db
};

namespace {

// The settings kind of store: one table of keys and 32-bit values. `values` and `statements`
// receive what the open reads and prepares.
sqlite::StoreKind SettingsKind(std::map<std::string, int, std::less<>>& values, SettingsStore::Connection& statements) {
    sqlite::StoreKind kind;
    kind.label = "Settings store";
    kind.what = "settings";
    kind.schemaVersion = kSchemaVersion;
    kind.createSql = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
    kind.load = [&values](sqlite3* db, std::string& notOurs) {
        values.clear();
        int code = SQLITE_OK;
        StmtPtr all = Prepare(db, "SELECT key, value FROM settings", code);
        if (code != SQLITE_OK) return code;
        while ((code = sqlite3_step(all.get())) == SQLITE_ROW) {
            const sqlite3_int64 value = sqlite3_column_int64(all.get(), 1);
            if (sqlite3_column_type(all.get(), 0) != SQLITE_TEXT ||
                sqlite3_column_type(all.get(), 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
                notOurs = "holds a setting that is not a 32-bit integer";
                return SQLITE_OK;
            }
            values.emplace(sqlite::ColumnString(all.get(), 0), static_cast<int>(value));
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };
    kind.prepare = [&statements](sqlite3* db) {
        int code = SQLITE_OK;
        statements.upsert = Prepare(db,
            "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value", code);
        if (code == SQLITE_OK) statements.deleteOne = Prepare(db, "DELETE FROM settings WHERE key=?1", code);
        if (code == SQLITE_OK) statements.deleteAll = Prepare(db, "DELETE FROM settings", code);
        return code;
    };
    kind.loadedCount = [&values] { return values.size(); };
    return kind;
}

} // namespace

std::string BesideSettings(const std::string& settingsPath, const std::string& name) {
    const auto slash = settingsPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : settingsPath.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? settingsPath : settingsPath.substr(slash + 1);
    const std::string parent = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : std::string();
    const bool ownFolder = file == "settings.db" && parent.substr(parent.find_last_of('/') + 1) == "sneakypuff";
    if (ownFolder) return folder + name;
    const std::string stem = file.size() > 3 && file.compare(file.size() - 3, 3, ".db") == 0
                                 ? file.substr(0, file.size() - 3)
                                 : file;
    return folder + stem + "-" + name;
}

std::string SettingsPathProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode))
        return path + " is a folder; name the settings file itself, such as " +
               (path.empty() || path.back() == '/' ? path : path + "/") + "settings.db";
    if (!S_ISREG(st.st_mode) || st.st_size == 0) return {};
    // A file the player names may be anything of theirs: only a store of ours, damaged or not,
    // is the store's to move aside. What a file is shows in its first 100 bytes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};  // the store says why it cannot be read
    unsigned char header[100] = {};
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    const std::string nameOurs = "; name a settings file of this game, or a new file";
    if (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)
        return path + " is not a settings file of this game (not an SQLite database)" + nameOurs;
    if (got < static_cast<ssize_t>(sizeof header)) return {};  // a store cut short: damaged
    auto field = [&header](int at) {
        return static_cast<uint32_t>(header[at]) << 24 | static_cast<uint32_t>(header[at + 1]) << 16 |
               static_cast<uint32_t>(header[at + 2]) << 8 | header[at + 3];
    };
    // Our tables and our user_version are committed together, so the first page never shows a
    // changed schema (its schema cookie, offset 40) without our version (offset 60). Changes
    // still in the write-ahead log show neither yet.
    const uint32_t version = field(60), schemaCookie = field(40);
    if (version != static_cast<uint32_t>(kSchemaVersion) && (version != 0 || schemaCookie != 0))
        return path + " is another program's SQLite database (user_version " + std::to_string(version) +
               "), not a settings file of this game" + nameOurs;
    return {};
}

std::string DefaultSettingsPath() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/sneakypuff/settings.db";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/sneakypuff/settings.db";
    return {};
}

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::InMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore()); }

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
    auto store = InMemory();
    auto statements = std::make_unique<Connection>();
    std::map<std::string, int, std::less<>> values;
    sqlite::OpenedStore opened = sqlite::OpenStore(path, SettingsKind(values, *statements));
    sqlite::Adopt(
        std::move(opened), path, store->path, std::move(statements), store->connection,
        [&] { store->values = std::move(values); },
        // The settings of a file that went aside because it could not be written live on here.
        [&] {
            for (const auto& [key, value] : values) store->SetInt(key, value);
        });
    return store;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void SettingsStore::SetInt(std::string_view key, int value) {
    const auto found = values.find(key);
    if (found != values.end()) {
        if (found->second == value) return;
        found->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
    Commit(Write::Upsert, key, value);
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    Commit(Write::DeleteOne, key);
}

void SettingsStore::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    Commit(Write::DeleteAll);
}

std::vector<std::pair<std::string, int>> SettingsStore::All() const { return {values.begin(), values.end()}; }

const std::string& SettingsStore::Path() const { return path; }

bool SettingsStore::Persistent() const { return connection != nullptr; }

void SettingsStore::Checkpoint() {
    if (connection) sqlite::Checkpoint(connection->db.get(), "Settings store", path);
}

void SettingsStore::Commit(Write write, std::string_view key, int value) {
    if (!connection) return;
    sqlite3* db = connection->db.get();
    sqlite3_stmt* stmt = write == Write::Upsert      ? connection->upsert.get()
                         : write == Write::DeleteOne ? connection->deleteOne.get()
                                                     : connection->deleteAll.get();
    int code = SQLITE_OK;
    if (write != Write::DeleteAll) {
        // An empty view may have no data pointer, which SQLite would bind as NULL, not "".
        // SQLITE_STATIC: the key outlives the statement's single step just below.
        const char* text = key.data() ? key.data() : "";
        code = key.size() > INT_MAX ? SQLITE_TOOBIG
                                    : sqlite3_bind_text(stmt, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
        if (code == SQLITE_OK && write == Write::Upsert) code = sqlite3_bind_int(stmt, 2, value);
    }
    if (code == SQLITE_OK) code = sqlite::StepWrite(db, stmt);
    if (code == SQLITE_DONE) code = SQLITE_OK;
    const std::string cause = code == SQLITE_OK ? std::string() : sqlite::Cause(db, code);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (code == SQLITE_OK) return;
    // Once the disk has refused a change it would refuse (or stall on) the next ones too, and a
    // later success would leave the file with some changes and not others: stop writing.
    sqlite::LogWriteFailure("Settings store", path, cause);
    connection.reset();
}

} // namespace engine
