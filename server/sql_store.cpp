// The store on either database: the statements, the pool, and the store's operations written
// once over a connection.
#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <map>
#include <tuple>
#include <mutex>
#include <string>

#include "server/sql_connection.h"
#include "server/store.h"

namespace online {

const char* StatementSql(Statement statement) {
    switch (statement) {
    case Statement::InsertPlayer:
        return "INSERT INTO players (id, name, token_hash, created_at) VALUES ($1, $2, $3, $4)";
    case Statement::PlayerByToken:
        return "SELECT id, name FROM players WHERE token_hash = $1";
    case Statement::FindPlay:
        return "SELECT player_id, level, score FROM scores WHERE record_hash = $1";
    case Statement::InsertScore:
        return "INSERT INTO scores (player_id, level, score, record_hash, rules, record, accepted_at)"
               " VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (record_hash) DO NOTHING RETURNING seq";
    case Statement::LockPlayer:  // PostgreSQL's only: SQLite's writers take turns anyway
        return "SELECT id FROM players WHERE id = $1 FOR UPDATE";
    case Statement::BestScore:
        return "SELECT score FROM best WHERE level = $1 AND player_id = $2";
    case Statement::UpsertBest:
        return "INSERT INTO best (level, player_id, score, seq) VALUES ($1, $2, $3, $4)"
               " ON CONFLICT (level, player_id) DO UPDATE SET score = excluded.score, seq = excluded.seq"
               " WHERE excluded.score > best.score";
    case Statement::CountBest:
        return "INSERT INTO best_counts (level, score, n) VALUES ($1, $2, $3)"
               " ON CONFLICT (level, score) DO UPDATE SET n = best_counts.n + excluded.n";
    case Statement::BestOf:
        return "SELECT b.score, b.seq, p.name FROM best b JOIN players p ON p.id = b.player_id"
               " WHERE b.level = $1 AND b.player_id = $2";
    case Statement::CountAhead:
        return "SELECT COALESCE((SELECT SUM(n) FROM best_counts WHERE level = $1 AND score > $2), 0)"
               " + (SELECT COUNT(*) FROM best WHERE level = $1 AND score = $2 AND seq < $3)";
    case Statement::Top:
        return "SELECT b.player_id, p.name, b.score, b.seq FROM best b JOIN players p ON p.id = b.player_id"
               " WHERE b.level = $1 ORDER BY b.score DESC, b.seq LIMIT $2";
    // The neighbours: those tied with a player, then those past the tie, each a range of the
    // board's index (an OR of the two would be read as a scan of the whole level).
    case Statement::AboveTied:
        return "SELECT b.player_id, p.name, b.score, b.seq FROM best b JOIN players p ON p.id = b.player_id"
               " WHERE b.level = $1 AND b.score = $2 AND b.seq < $3 ORDER BY b.seq DESC LIMIT $4";
    case Statement::Above:
        return "SELECT b.player_id, p.name, b.score, b.seq FROM best b JOIN players p ON p.id = b.player_id"
               " WHERE b.level = $1 AND b.score > $2 ORDER BY b.score, b.seq DESC LIMIT $3";
    case Statement::BelowTied:
        return "SELECT b.player_id, p.name, b.score, b.seq FROM best b JOIN players p ON p.id = b.player_id"
               " WHERE b.level = $1 AND b.score = $2 AND b.seq > $3 ORDER BY b.seq LIMIT $4";
    case Statement::Below:
        return "SELECT b.player_id, p.name, b.score, b.seq FROM best b JOIN players p ON p.id = b.player_id"
               " WHERE b.level = $1 AND b.score < $2 ORDER BY b.score DESC, b.seq LIMIT $3";
    case Statement::CountScores:
        return "SELECT COUNT(*) FROM scores";
    case Statement::SchemaVersion:
        return "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
    case Statement::RecordMigration:
        return "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)";
    }
    return "";
}

int64_t ToInteger(const std::string& text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) throw StoreError("not an integer: " + text);
    return value;
}

ConnectionPool::ConnectionPool(std::vector<std::unique_ptr<SqlConnection>> connections)
    : idle(std::move(connections)) {}

ConnectionPool::Lease ConnectionPool::Take() {
    std::unique_lock lock(mutex);
    returned.wait(lock, [this] { return !idle.empty(); });
    std::unique_ptr<SqlConnection> connection = std::move(idle.back());
    idle.pop_back();
    return Lease(*this, std::move(connection));
}

ConnectionPool::Lease::~Lease() {
    if (!connection) return;
    {
        std::lock_guard lock(pool->mutex);
        pool->idle.push_back(std::move(connection));
    }
    pool->returned.notify_one();
}

namespace {

BoardEntry Entry(const Row& row, int64_t rank) {
    return BoardEntry{rank, row[0], row[1], static_cast<int32_t>(ToInteger(row[2])), ToInteger(row[3])};
}

class SqlStore final : public Store {
public:
    SqlStore(const char* kind, std::vector<std::unique_ptr<SqlConnection>> connections)
        : kind(kind), pool(std::move(connections)) {}

    const char* Kind() const override { return kind; }

    void CreatePlayer(const Player& player, const std::string& tokenHash) override {
        auto c = pool.Take();
        c->Run(Statement::InsertPlayer, {player.id, player.name, tokenHash, static_cast<int64_t>(std::time(nullptr))});
    }

    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) override {
        auto c = pool.Take();
        std::vector<Row> rows = c->Run(Statement::PlayerByToken, {tokenHash});
        if (rows.empty()) return std::nullopt;
        return Player{rows[0][0], rows[0][1]};
    }

    std::optional<CountedPlay> FindPlay(const std::string& recordHash) override {
        auto c = pool.Take();
        std::vector<Row> rows = c->Run(Statement::FindPlay, {recordHash});
        if (rows.empty()) return std::nullopt;
        return CountedPlay{rows[0][0], static_cast<int>(ToInteger(rows[0][1])),
                           static_cast<int32_t>(ToInteger(rows[0][2]))};
    }

    // Scores reported at the same time are committed together: whoever finds no commit under
    // way writes every score waiting, in one transaction, and answers them all once it is on the
    // disk (one sync for the lot, not one each). Each still returns only after its commit.
    bool AddScore(const AcceptedScore& s) override {
        Pending mine{&s, false, false, nullptr};
        std::unique_lock lock(batchMutex);
        waiting.push_back(&mine);
        while (!mine.done) {
            if (writing) {
                batchDone.wait(lock);
                continue;
            }
            writing = true;
            std::vector<Pending*> batch;
            batch.swap(waiting);
            lock.unlock();
            std::exception_ptr failed;
            try {
                WriteBatch(batch);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            for (Pending* p : batch) {
                p->error = failed;
                p->done = true;
            }
            writing = false;
            batchDone.notify_all();
        }
        if (mine.error) std::rethrow_exception(mine.error);
        return mine.inserted;
    }

    std::optional<BoardEntry> Standing(int level, const std::string& playerId) override {
        auto c = pool.Take();
        std::vector<Row> best = c->Run(Statement::BestOf, {int64_t{level}, playerId});
        if (best.empty()) return std::nullopt;
        BoardEntry me{0, playerId, best[0][2], static_cast<int32_t>(ToInteger(best[0][0])), ToInteger(best[0][1])};
        std::vector<Row> ahead = c->Run(Statement::CountAhead, {int64_t{level}, int64_t{me.score}, me.seq});
        me.rank = ToInteger(ahead.at(0).at(0)) + 1;
        return me;
    }

    std::vector<BoardEntry> Top(int level, int limit) override {
        auto c = pool.Take();
        std::vector<BoardEntry> entries;
        for (const Row& row : c->Run(Statement::Top, {int64_t{level}, int64_t{limit}}))
            entries.push_back(Entry(row, static_cast<int64_t>(entries.size()) + 1));
        return entries;
    }

    std::vector<BoardEntry> Neighbours(int level, const BoardEntry& me, int count, bool above) override {
        auto c = pool.Take();
        std::vector<BoardEntry> entries;
        std::vector<Row> rows = c->Run(above ? Statement::AboveTied : Statement::BelowTied,
                                       {int64_t{level}, int64_t{me.score}, me.seq, int64_t{count}});
        if (static_cast<int>(rows.size()) < count)
            for (Row& row : c->Run(above ? Statement::Above : Statement::Below,
                                   {int64_t{level}, int64_t{me.score}, int64_t{count} - static_cast<int64_t>(rows.size())}))
                rows.push_back(std::move(row));
        // Above: nearest first from the query, listed best first.
        for (size_t i = 0; i < rows.size(); ++i) {
            const int64_t offset = static_cast<int64_t>(i) + 1;
            entries.push_back(Entry(rows[i], above ? me.rank - offset : me.rank + offset));
        }
        if (above) std::reverse(entries.begin(), entries.end());
        return entries;
    }

    int64_t ScoreCount() override {
        auto c = pool.Take();
        return ToInteger(c->Run(Statement::CountScores, {}).at(0).at(0));
    }

private:
    struct Pending {
        const AcceptedScore* score;
        bool inserted = false;
        bool done = false;
        std::exception_ptr error;
    };

    // Rows are taken in one order by every batch (the players' bests by level and player, then
    // the counts by level and score), so that batches of services sharing one PostgreSQL never
    // wait for each other in a circle.
    void WriteBatch(std::vector<Pending*> batch) {
        std::stable_sort(batch.begin(), batch.end(), [](const Pending* a, const Pending* b) {
            return std::tie(a->score->level, a->score->playerId, a->score->recordHash) <
                   std::tie(b->score->level, b->score->playerId, b->score->recordHash);
        });
        auto c = pool.Take();
        c->Begin();
        try {
            std::map<std::pair<int64_t, int64_t>, int64_t> counts;  // (level, score): bests gained
            for (Pending* p : batch) p->inserted = Write(*c, *p->score, counts);
            for (const auto& [at, n] : counts)
                if (n != 0) c->Run(Statement::CountBest, {at.first, at.second, n});
            c->Commit();
        } catch (...) {
            c->Rollback();
            for (Pending* p : batch) p->inserted = false;
            throw;
        }
    }

    // One score, in the batch's transaction; what it does to the counts of bests goes to
    // `counts`. False when its play was counted already.
    static bool Write(SqlConnection& c, const AcceptedScore& s, std::map<std::pair<int64_t, int64_t>, int64_t>& counts) {
        // The best read below is the best replaced: another service's batch writing the same
        // player's waits, or is waited for. Taken before the score's row, whose reference to the
        // player would share the player's lock with that other batch and wait on it in a circle.
        if (c.IsPostgres()) c.Run(Statement::LockPlayer, {s.playerId});
        std::vector<Row> inserted =
            c.Run(Statement::InsertScore, {s.playerId, int64_t{s.level}, int64_t{s.score}, s.recordHash, s.rules,
                                           s.record, static_cast<int64_t>(std::time(nullptr))});
        if (inserted.empty()) return false;
        const std::vector<Row> old = c.Run(Statement::BestScore, {int64_t{s.level}, s.playerId});
        const bool had = !old.empty();
        const int64_t before = had ? ToInteger(old[0][0]) : 0;
        if (!had || before < s.score) {
            c.Run(Statement::UpsertBest, {int64_t{s.level}, s.playerId, int64_t{s.score}, ToInteger(inserted[0][0])});
            if (had) --counts[{s.level, before}];
            ++counts[{s.level, s.score}];
        }
        return true;
    }

    const char* kind;
    ConnectionPool pool;
    std::mutex batchMutex;
    std::condition_variable batchDone;
    std::vector<Pending*> waiting;
    bool writing = false;
};

} // namespace

std::unique_ptr<Store> MakeSqlStore(const char* kind, std::vector<std::unique_ptr<SqlConnection>> connections) {
    if (connections.empty()) throw StoreError("no connection to the database");
    Migrate(*connections.front());
    return std::make_unique<SqlStore>(kind, std::move(connections));
}

} // namespace online
