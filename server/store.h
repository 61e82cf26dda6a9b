// Where the service keeps its players and the scores their replays proved: one interface, on an
// embedded SQLite file or on PostgreSQL. Every method may be called from any of the service's
// threads at once; a failure of the database throws StoreError.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace online {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Player {
    std::string id;
    std::string name;
};

// An accepted score and the record that proves it. `recordHash` identifies the play: a play is
// counted once, whoever reports it again.
struct AcceptedScore {
    std::string playerId;
    int level = 0;
    int32_t score = 0;
    std::string recordHash;
    std::string rules;
    std::string record;  // the record's JSON, kept so that any rank can be replayed again
};

// The play a record hash is already counted for.
struct CountedPlay {
    std::string playerId;
    int level = 0;
    int32_t score = 0;
};

// A place on a level's board: each player once, with his best score; a tie goes to whoever
// reached the score first.
struct BoardEntry {
    int64_t rank = 0;
    std::string playerId;
    std::string name;
    int32_t score = 0;
    int64_t seq = 0;  // the order scores were accepted in, which settles ties
};

class Store {
public:
    virtual ~Store() = default;
    /// "sqlite" or "postgresql".
    virtual const char* Kind() const = 0;
    virtual void CreatePlayer(const Player& player, const std::string& tokenHash) = 0;
    virtual std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) = 0;
    virtual std::optional<CountedPlay> FindPlay(const std::string& recordHash) = 0;
    /// Commits the score (and the player's best on its level) before it returns. False when the
    /// record was already counted (by a submission that won a race with this one).
    virtual bool AddScore(const AcceptedScore& score) = 0;
    /// The player's place on the level's board, or nullopt when he has no score there.
    virtual std::optional<BoardEntry> Standing(int level, const std::string& playerId) = 0;
    virtual std::vector<BoardEntry> Top(int level, int limit) = 0;
    /// Up to `count` entries just above (`above`) or just below the player's.
    virtual std::vector<BoardEntry> Neighbours(int level, const BoardEntry& me, int count, bool above) = 0;
    /// How many scores are stored (all plays, not only the bests).
    virtual int64_t ScoreCount() = 0;
};

/// Opens the store a --database value names: "sqlite:PATH", or "postgresql://…",
/// "postgres://…" or a libpq key=value conninfo. Creates the schema or migrates it. Throws
/// StoreError when it cannot, std::invalid_argument when the value names no store.
std::unique_ptr<Store> OpenStore(const std::string& database, int connections);

/// The value with any password blanked, for a log line.
std::string RedactedDatabase(const std::string& database);

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections);
std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo, int connections);

} // namespace online
