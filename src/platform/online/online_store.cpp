/*
 * Keeps players and unsent reports in memory and mirrors each change to an SQLite file when there
 * is one. Open reads the file's rows into local lists and hands them to a new store; from then on
 * lookups are answered from memory alone. SetPlayer, ForgetPlayer, Queue and Remove change memory
 * first and then pass one statement to Write. A failed write drops the connection, after which the
 * same calls go on working in memory only.
 */
#include "platform/online/online_store.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/settings_store.h"
#include "engine/sqlite_store.h"

namespace online {
namespace {

using engine::sqlite::BindText;
using engine::sqlite::Prepare;
using engine::sqlite::StmtPtr;

constexpr int kSchemaVersion = 0x53504f31;  // "SPO1"
constexpr const char* kLabel = "Online store";

// The file holds the player's bearer token, which must stay readable to be sent: keep it the
// player's alone (the settings' folder is usually 0700 already, but --prefs may name any folder).
// An empty file is a valid empty database, so creating it here changes nothing else; the journal
// files SQLite makes beside it take the same mode.
void KeepToThePlayer(const std::string& path) {
    if (path.empty()) return;
    // O_EXCL makes this succeed only for a file that did not exist, so the mode is set at
    // creation, with no moment at which others could read it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    // The open also fails when the file is already there. Then only a regular file with some group
    // or other bits is changed, keeping the owner's bits: 0644 becomes 0600, 0750 becomes 0700.
    // lstat looks at a link itself, so a link is left as it is.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
}

} // namespace

struct OnlineStore::Connection {
    engine::sqlite::DbPtr db;
};

std::string OnlineStorePathBeside(const std::string& settingsPath) {
    if (settingsPath.empty()) return {};
    // Not "online.db": that is the service's own file in the same folder (sneakypuff-server's default).
    return engine::BesideSettings(settingsPath, "online-player.db");
}

// Defined here because destroying the unique_ptr to Connection needs the complete type, which the
// header only declares.
OnlineStore::OnlineStore() = default;
OnlineStore::~OnlineStore() = default;

// The constructor is private, so make_unique could not call it.
std::unique_ptr<OnlineStore> OnlineStore::InMemory() { return std::unique_ptr<OnlineStore>(new OnlineStore()); }

std::unique_ptr<OnlineStore> OnlineStore::Open(const std::string& path) {
    // Has to come before OpenStore, so that SQLite finds the file with its narrow mode already
    // set.
    KeepToThePlayer(path);
    auto store = InMemory();
    auto statements = std::make_unique<Connection>();
    std::vector<std::pair<std::string, Player>> players;
    std::vector<Row> outbox;
    engine::sqlite::StoreKind kind;
    kind.label = kLabel;
    kind.what = "player and unsent scores";
    kind.schemaVersion = kSchemaVersion;
    kind.createSql =
        "CREATE TABLE players(service TEXT PRIMARY KEY NOT NULL, id TEXT NOT NULL, token TEXT NOT NULL); "
        "CREATE TABLE outbox(id INTEGER PRIMARY KEY NOT NULL, service TEXT NOT NULL, body TEXT NOT NULL)";
    kind.load = [&](sqlite3* db, std::string& notOurs) {
        // Starting from empty lists keeps a repeated load from doubling the rows.
        players.clear();
        outbox.clear();
        int code = SQLITE_OK;
        StmtPtr all = Prepare(db, "SELECT service, id, token FROM players ORDER BY service", code);
        if (code != SQLITE_OK) return code;
        while ((code = sqlite3_step(all.get())) == SQLITE_ROW)
            players.emplace_back(engine::sqlite::ColumnString(all.get(), 0),
                                 Player{engine::sqlite::ColumnString(all.get(), 1), engine::sqlite::ColumnString(all.get(), 2)});
        // The loop ends on any code but SQLITE_ROW; only SQLITE_DONE means that all rows were
        // read.
        if (code != SQLITE_DONE) return code;
        StmtPtr rows = Prepare(db, "SELECT id, service, body FROM outbox ORDER BY id", code);
        if (code != SQLITE_OK) return code;
        while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_INTEGER) {
                // SQLite itself has not failed here, so the refusal travels in notOurs and the
                // code stays SQLITE_OK.
                notOurs = "holds a report without a number";
                return SQLITE_OK;
            }
            outbox.push_back({sqlite3_column_int64(rows.get(), 0), engine::sqlite::ColumnString(rows.get(), 1),
                              engine::sqlite::ColumnString(rows.get(), 2)});
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };
    kind.prepare = [](sqlite3*) { return SQLITE_OK; };
    kind.loadedCount = [&] { return players.size() + outbox.size(); };
    engine::sqlite::OpenedStore opened = engine::sqlite::OpenStore(path, kind);
    engine::sqlite::Adopt(
        std::move(opened), path, store->path, std::move(statements), store->connection,
        [&] {
            store->players = std::move(players);
            store->outbox = std::move(outbox);
            // Numbering continues after the highest loaded id: rows 3 and 7 give 8. An empty
            // outbox leaves it at 1.
            for (const Row& row : store->outbox) store->nextId = std::max(store->nextId, row.id + 1);
        },
        [&] {
            // Unlike the callback above, this one goes through the public calls, so the rows are
            // also written to whatever connection the store has by then. Queue numbers them afresh
            // in their old order: 3 and 7 become 1 and 2 in a new store.
            for (const auto& [service, player] : players) store->SetPlayer(service, player);
            for (const Row& row : outbox) store->Queue(row.service, row.body);
        });
    return store;
}

// Binds all texts first and then all numbers, to ?1 onwards, so each statement must number its
// placeholders in that order. The first code that is not SQLITE_OK skips the remaining steps and
// reaches the failure path.
void OnlineStore::Write(const char* sql, const std::vector<std::string>& texts, const std::vector<int64_t>& numbers) {
    if (!connection) return;
    int code = SQLITE_OK;
    StmtPtr stmt = Prepare(connection->db.get(), sql, code);
    int index = 1;
    for (const std::string& text : texts)
        if (code == SQLITE_OK) code = BindText(stmt.get(), index++, text);
    for (int64_t number : numbers)
        if (code == SQLITE_OK) code = sqlite3_bind_int64(stmt.get(), index++, number);
    if (code == SQLITE_OK) code = engine::sqlite::StepWrite(connection->db.get(), stmt.get());
    if (code == SQLITE_DONE) return;
    // The cause is read from the connection, so it must be logged before the reset below.
    engine::sqlite::LogWriteFailure(kLabel, path, engine::sqlite::Cause(connection->db.get(), code));
    // A statement belongs to its connection and is finalized before that is let go. With the
    // connection null, Persistent() turns false and later writes return at the top.
    stmt.reset();
    connection.reset();
}

std::optional<Player> OnlineStore::PlayerOf(const std::string& service) const {
    for (const auto& [s, player] : players)
        if (s == service) return player;
    return std::nullopt;
}

void OnlineStore::SetPlayer(const std::string& service, const Player& player) {
    // Removing the old entry first keeps one entry per service, which PlayerOf relies on as it
    // returns the first match.
    ForgetPlayer(service);
    players.emplace_back(service, player);
    Write("INSERT OR REPLACE INTO players(service, id, token) VALUES(?1, ?2, ?3)", {service, player.id, player.token}, {});
}

void OnlineStore::ForgetPlayer(const std::string& service) {
    std::erase_if(players, [&](const auto& p) { return p.first == service; });
    Write("DELETE FROM players WHERE service = ?1", {service}, {});
}

int64_t OnlineStore::Queue(const std::string& service, const std::string& body) {
    // The id is chosen here and not by SQLite, so memory and file share it and Remove can use it
    // for both, even in a store without a file.
    const int64_t id = nextId++;
    outbox.push_back({id, service, body});
    // The id is listed last because Write binds numbers after texts.
    Write("INSERT INTO outbox(service, body, id) VALUES(?1, ?2, ?3)", {service, body}, {id});
    return id;
}

std::vector<QueuedReport> OnlineStore::Queued(const std::string& service) const {
    std::vector<QueuedReport> out;
    // No sorting is needed: rows are loaded by id and new ones are appended with higher ids.
    for (const Row& row : outbox)
        if (row.service == service) out.push_back({row.id, row.body});
    return out;
}

// An id that is not in the outbox changes nothing, in memory or in the file.
void OnlineStore::Remove(int64_t id) {
    std::erase_if(outbox, [id](const Row& row) { return row.id == id; });
    Write("DELETE FROM outbox WHERE id = ?1", {}, {id});
}

void OnlineStore::Checkpoint() {
    if (connection) engine::sqlite::Checkpoint(connection->db.get(), kLabel, path);
}

} // namespace online
