// Load on the leaderboard service, on 127.0.0.1, bounded in count and time; prints figures and
// asserts nothing (docs/online.md says how its figures were taken).
//   sp_online_load submit [--port P]... [--submissions N] [--threads T] [--players K] [--seconds S]
//       Replay-verified submissions: distinct plays of level 1, their scores replayed here
//       first, reported by K players over T keep-alive connections (spread over the ports).
//   sp_online_load read [--port P]... [--requests N] [--threads T]
//       Board reads of level 1: the top 10, and the top 10 with "me" for a player.
//   sp_online_load fill --database URL --scores N
//       N players with one score each on level 1, written straight into the store's tables.
//   sp_online_load replay-cost
//       What a replay costs: a minute of play, and the plays `submit` reports.
// Run the service with --address-rate 0 --score-rate 0 --player-rate 0 --quiet for it.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/record/replay.h"
#include "plays.h"
#include "server/store.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Options {
    std::string mode;
    std::vector<int> ports;
    int count = 2000;
    int threads = 8;
    int players = 100;
    double seconds = 60;
    std::string database;
};

// A play of level 1 (plays.h) with a seed of its own, from the start until it is lost.
PlayRecord Play(uint64_t seed, double hold, double gap, int level = 1, double until = 600, double end = 700) {
    return PushingPlay(level, seed, hold, gap, until, end);
}

// Connection `t` of a run: kept alive, to the ports in turn.
httplib::Client Connect(const Options& o, int t) {
    httplib::Client client("127.0.0.1", o.ports[static_cast<size_t>(t) % o.ports.size()]);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    return client;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Percentiles(const char* what, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<size_t>(p * static_cast<double>(ms.size())))]; };
    std::printf("%s: %zu, p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms\n", what, ms.size(), at(0.5), at(0.9),
                at(0.99), ms.back());
}

std::vector<std::string> MakePlayers(const Options& o, int count) {
    std::vector<std::string> tokens;
    httplib::Client client("127.0.0.1", o.ports[0]);
    for (int i = 0; i < count; ++i) {
        auto r = client.Post("/v1/players", json{{"name", "load " + std::to_string(i)}}.dump(), "application/json");
        if (!r || r->status != 201) {
            std::cerr << "cannot make a player: " << (r ? r->body : "no answer") << '\n';
            std::exit(1);
        }
        tokens.push_back(json::parse(r->body)["token"]);
    }
    return tokens;
}

int Submit(const Options& o) {
    // Distinct plays (every seed its own), with the scores their replays reach.
    const double holds[] = {0.2, 0.4, 0.6, 1.0};
    const double gaps[] = {1.0, 3.0, 6.0};
    std::vector<std::string> bodies;
    double played = 0;
    const auto prepared = Clock::now();
    for (int i = 0; i < o.count; ++i) {
        PlayRecord record = Play(static_cast<uint64_t>(Clock::now().time_since_epoch().count()) + static_cast<uint64_t>(i),
                                 holds[i % 4], gaps[(i / 4) % 3]);
        ReplayResult r = Replay(record);
        if (r.error || !r.gameOver) continue;
        played += r.playTime;
        bodies.push_back(json{{"level", 1}, {"score", r.score}, {"record", json::parse(PlayRecordJson(record))}}.dump());
    }
    std::printf("prepared %zu plays (%.1f s of play each on average) in %.0f ms here\n", bodies.size(),
                played / static_cast<double>(bodies.size()), Ms(Clock::now() - prepared));
    const std::vector<std::string> tokens = MakePlayers(o, o.players);

    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::vector<double> latencies;
    std::map<int, int> statuses;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    std::vector<std::thread> workers;
    for (int t = 0; t < o.threads; ++t)
        workers.emplace_back([&, t] {
            httplib::Client client = Connect(o, t);
            std::vector<double> mine;
            std::map<int, int> seen;
            for (size_t i; (i = next++) < bodies.size() && Clock::now() < deadline;) {
                const httplib::Headers auth = {{"Authorization", "Bearer " + tokens[i % tokens.size()]}};
                const auto sent = Clock::now();
                auto r = client.Post("/v1/scores", auth, bodies[i], "application/json");
                mine.push_back(Ms(Clock::now() - sent));
                ++seen[r ? r->status : 0];
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            for (auto [status, n] : seen) statuses[status] += n;
        });
    for (std::thread& w : workers) w.join();
    const double elapsed = Ms(Clock::now() - start) / 1000;
    std::printf("%zu submissions in %.2f s over %d connections to %zu service(s): %.0f a second\n", latencies.size(),
                elapsed, o.threads, o.ports.size(), static_cast<double>(latencies.size()) / elapsed);
    for (auto [status, n] : statuses) std::printf("  status %d: %d\n", status, n);
    Percentiles("latency", latencies);
    return statuses.size() == 1 && statuses.count(201) ? 0 : 1;
}

int Read(const Options& o) {
    const std::vector<std::string> tokens = MakePlayers(o, 1);
    // "me" has a score of a play (low on a filled board: his rank counts nearly every entry).
    {
        PlayRecord record = Play(static_cast<uint64_t>(Clock::now().time_since_epoch().count()), 1.0, 6.0);
        ReplayResult played = Replay(record);
        httplib::Client client("127.0.0.1", o.ports[0]);
        auto r = client.Post("/v1/scores", {{"Authorization", "Bearer " + tokens[0]}},
                             json{{"level", 1}, {"score", played.score}, {"record", json::parse(PlayRecordJson(record))}}.dump(),
                             "application/json");
        if (!r || r->status != 201) return std::fprintf(stderr, "cannot report the reader's play\n"), 1;
        auto board = client.Get("/v1/leaderboards/1?limit=1", {{"Authorization", "Bearer " + tokens[0]}});
        std::printf("board of level 1: the reader's rank %s\n", board ? json::parse(board->body)["me"]["rank"].dump().c_str() : "?");
    }
    for (bool withMe : {false, true}) {
        std::atomic<int> next{0};
        std::mutex mutex;
        std::vector<double> latencies;
        const auto start = Clock::now();
        std::vector<std::thread> workers;
        for (int t = 0; t < o.threads; ++t)
            workers.emplace_back([&, t] {
                httplib::Client client = Connect(o, t);
                httplib::Headers auth;
                if (withMe) auth = {{"Authorization", "Bearer " + tokens[0]}};
                std::vector<double> mine;
                while (next++ < o.count) {
                    const auto sent = Clock::now();
                    auto r = client.Get("/v1/leaderboards/1?limit=10", auth);
                    if (!r || r->status != 200) {
                        std::cerr << "read failed: " << (r ? r->body : "no answer") << '\n';
                        std::exit(1);
                    }
                    mine.push_back(Ms(Clock::now() - sent));
                }
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        for (std::thread& w : workers) w.join();
        const double elapsed = Ms(Clock::now() - start) / 1000;
        std::printf("%s: %.0f reads a second over %d connections\n", withMe ? "top 10 with me" : "top 10",
                    static_cast<double>(latencies.size()) / elapsed, o.threads);
        Percentiles(withMe ? "latency with me" : "latency", latencies);
    }
    return 0;
}

// Through the store's own schema, in one statement per table (a recursive count on either
// database): N players, each with one score and its best on level 1. A fresh database only.
int Fill(const Options& o) {
    if (o.database.empty()) return std::fprintf(stderr, "fill needs --database\n"), 2;
    online::OpenStore(o.database, 1);  // makes the schema
    const bool sqlite = o.database.rfind("sqlite:", 0) == 0;
    const std::string n = std::to_string(o.count);
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") ";
    // Scores from 0 to 4999, about 200 players on each: a board of plays, ties and all.
    const std::string score = "(((i % 5000) * 7919) % 5000)";
    const std::string sql =
        "BEGIN;" + numbers + "INSERT INTO players (id, name, token_hash, created_at) SELECT 'fill' || i, 'fill ' || i, 'fill' || i, 0 FROM n;" +
        numbers + "INSERT INTO scores (player_id, level, score, record_hash, rules, record, accepted_at) SELECT 'fill' || i, 1, " +
        score + ", 'fill' || i, '1', '{}', 0 FROM n;" +
        "INSERT INTO best (level, player_id, score, seq) SELECT level, player_id, score, seq FROM scores WHERE record_hash LIKE 'fill%';"
        "INSERT INTO best_counts (level, score, n) SELECT level, score, COUNT(*) FROM best GROUP BY level, score;"
        "COMMIT; ANALYZE;";
    const std::string command = sqlite ? "sqlite3 '" + o.database.substr(7) + "'" : "psql -q -v ON_ERROR_STOP=1 '" + o.database + "'";
    const auto start = Clock::now();
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe) return 1;
    std::fputs(sql.c_str(), pipe);
    if (pclose(pipe) != 0) return std::fprintf(stderr, "the fill failed\n"), 1;
    std::printf("filled %s scores in %.1f s\n", n.c_str(), Ms(Clock::now() - start) / 1000);
    return 0;
}

int ReplayCost() {
    auto time = [](const PlayRecord& record, int runs) {
        std::vector<double> ms;
        ReplayResult r;
        for (int i = 0; i < runs; ++i) {
            const auto start = Clock::now();
            r = Replay(record);
            ms.push_back(Ms(Clock::now() - start));
        }
        std::sort(ms.begin(), ms.end());
        std::printf("  %.1f s of play (%s): median %.3f ms\n", r.playTime, r.gameOver ? "to its game over" : "no game over",
                    ms[ms.size() / 2]);
    };
    std::printf("replays, 60 frames a second:\n");
    // The zoo, pushed steadily, is not lost: a minute of play exactly.
    time(Play(1, 0.4, 1.0, 3, 58, 60), 50);
    for (double hold : {0.2, 1.0}) time(Play(7, hold, 6.0), 50);
    PlayRecord idle;
    idle.script = "0 dt 0.016666666666666666\n300 end\n";
    time(idle, 50);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (argc < 2) return std::fprintf(stderr, "usage: sp_online_load submit|read|fill|replay-cost [options]\n"), 2;
    o.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--port") o.ports.push_back(std::stoi(value));
        else if (key == "--submissions" || key == "--requests" || key == "--scores") o.count = std::clamp(std::stoi(value), 1, 2000000);
        else if (key == "--threads") o.threads = std::clamp(std::stoi(value), 1, 256);
        else if (key == "--players") o.players = std::clamp(std::stoi(value), 1, 10000);
        else if (key == "--seconds") o.seconds = std::clamp(std::stod(value), 1.0, 600.0);
        else if (key == "--database") o.database = value;
        else return std::fprintf(stderr, "unknown option %s\n", key.c_str()), 2;
    }
    if (o.ports.empty()) o.ports.push_back(8090);
    if (o.mode == "submit") return Submit(o);
    if (o.mode == "read") return Read(o);
    if (o.mode == "fill") return Fill(o);
    if (o.mode == "replay-cost") return ReplayCost();
    return std::fprintf(stderr, "unknown mode %s\n", o.mode.c_str()), 2;
}
