// kill -9 of the service while a player reports scores: every acknowledged score is there when
// it starts again, and reporting every play once more counts none of them twice.
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "child_service.h"
#include "plays.h"
#include "server/requests.h"
#include "server/store.h"
#include "temp_dir.h"

TEST(ServiceProcess, KilledDuringSubmissionsLosesNoAcknowledgedScoreAndCountsNoneTwice) {
    constexpr int kPlays = 40;
    std::vector<PlayRecord> plays;
    std::vector<int32_t> scores;
    for (int i = 0; i < kPlays; ++i) {
        // Seeds 100 to 139 make every record different, so no play can pass for a repeat of
        // another. The pushes alternate between 0.8 s and 1.5 s.
        plays.push_back(PushingPlay(1, 100 + i, i % 2 ? 1.5 : 0.8));
        // Replayed here first, because the score sent with a record has to equal what the
        // service's own replay yields.
        ReplayResult r = Replay(plays.back());
        ASSERT_FALSE(r.error) << *r.error;
        scores.push_back(r.score);
    }
    TempDir folder("sp_online_kill");
    const std::string database = "sqlite:" + folder.File("online.db");
    const std::vector<std::string> args = {"--database", database, "--address-rate", "0", "--score-rate", "0"};
    auto service = std::make_unique<ChildService>(FreePort(), args);
    ASSERT_TRUE(service->Ready());
    httplib::Client client("127.0.0.1", service->port);
    auto made = client.Post("/v1/players", "{}", "application/json");
    ASSERT_TRUE(made && made->status == 201);
    const httplib::Headers auth = {{"Authorization", "Bearer " + nlohmann::json::parse(made->body)["token"].get<std::string>()}};

    // The main thread polls only this counter while the reporter runs. The set beside it is not
    // synchronised: the reporter alone touches it until the join.
    std::atomic<int> acknowledged{0};
    std::set<int> acked;
    std::thread reporter([&] {
        httplib::Client c("127.0.0.1", service->port);
        for (int i = 0; i < kPlays; ++i) {
            auto r = c.Post("/v1/scores", auth, ScoreBody(plays[i], scores[i]), "application/json");
            if (!r) break;  // killed
            if (r->status == 201) {
                acked.insert(i);
                ++acknowledged;
            }
        }
    });
    while (acknowledged < kPlays / 4) std::this_thread::yield();
    // The wait above ends at ten acknowledged scores (40 / 4), so the signal lands while later
    // reports are still to come. SIGKILL cannot be caught, so the service gets no chance to tidy
    // up or flush.
    service->Kill(SIGKILL);
    reporter.join();
    // With all forty acknowledged, the kill would have interrupted nothing and the checks below
    // would prove little.
    ASSERT_LT(static_cast<int>(acked.size()), kPlays) << "the service was killed after the last report";

    // The new child is built before the old object is destroyed, whose destructor then does
    // nothing since Kill has already reaped its process. The port is a new one, so clients made
    // earlier cannot be used again.
    service = std::make_unique<ChildService>(FreePort(), args);
    ASSERT_TRUE(service->Ready());
    {
        // Reads the database directly, beside the running service, before any score is reported
        // again.
        auto store = online::OpenStore(database, 1);
        for (int i : acked) EXPECT_TRUE(store->FindPlay(online::PlayHash(plays[i]))) << "acknowledged play " << i << " lost";
        // The reporter sends one score at a time, so the kill can leave at most one stored without
        // its answer: with 12 acknowledged, 12 or 13 are stored.
        EXPECT_LE(store->ScoreCount(), static_cast<int64_t>(acked.size()) + 1) << "at most the one in flight besides";
    }
    httplib::Client again("127.0.0.1", service->port);
    for (int i = 0; i < kPlays; ++i) {
        // Uses the token from before the kill, so the player must have survived the restart as
        // well. A repeated play is answered 201 like a new one, which is why only the count below
        // can show that nothing was added twice.
        auto r = again.Post("/v1/scores", auth, ScoreBody(plays[i], scores[i]), "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 201) << r->body;
    }
    EXPECT_EQ(online::OpenStore(database, 1)->ScoreCount(), kPlays);
}

// The replays run in worker processes: a worker killed from outside is replaced, and the score
// it was replaying is still judged by its record.
TEST(ServiceProcess, AReplayWorkerThatStopsIsReplacedAndTheScoreStillJudged) {
    const PlayRecord play = PushingPlay(1, 3, 1.5);
    const int32_t score = Replay(play).score;
    TempDir folder("sp_online_workers");
    ChildService service(FreePort(), {"--database", "sqlite:" + folder.File("online.db"), "--replayers", "1"});
    ASSERT_TRUE(service.Ready());
    httplib::Client client("127.0.0.1", service.port);
    auto made = client.Post("/v1/players", "{}", "application/json");
    ASSERT_TRUE(made && made->status == 201);
    const httplib::Headers auth = {{"Authorization", "Bearer " + nlohmann::json::parse(made->body)["token"].get<std::string>()}};
    const std::vector<pid_t> workers = service.Children();
    // One replayer was asked for, so the only child is the worker to kill.
    ASSERT_EQ(workers.size(), 1u);
    kill(workers[0], SIGKILL);
    waitpid(workers[0], nullptr, WNOHANG);
    // One point too high on purpose: a refusal that names the score the play ends with needs a
    // finished replay, so a working replayer must be back. The true score is then accepted for the
    // same record.
    auto forged = client.Post("/v1/scores", auth, ScoreBody(play, score + 1), "application/json");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 422);
    EXPECT_NE(forged->body.find("ends with a score of"), std::string::npos) << forged->body;
    auto accepted = client.Post("/v1/scores", auth, ScoreBody(play, score), "application/json");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 201) << accepted->body;
}
