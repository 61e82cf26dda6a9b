// The online client's outbox against a service that answers as a test says: a score reported
// while the service cannot be reached, or while it fails, waits in the store and goes out later,
// across a restart too; it leaves the store only once the service has taken or refused it for
// good, and each is sent again only when no such answer came.
#include "platform/online/online_profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui.h"
#include "level/level_catalog.h"
#include "temp_dir.h"

namespace online {
namespace {

// A service whose answers the test gives, one request at a time.
class FakeService final : public HttpTransport {
public:
    void Send(HttpRequest request, std::function<void(HttpResponse)> done) override {
        requests.push_back(request);
        waiting.push_back(std::move(done));
    }
    // Answers the oldest request still waiting.
    void Answer(int status, std::string body = "{}") {
        ASSERT_FALSE(waiting.empty());
        auto done = std::move(waiting.front());
        waiting.pop_front();
        done({status, std::move(body)});
    }
    std::vector<HttpRequest> requests;
    std::deque<std::function<void(HttpResponse)>> waiting;
};

PlayRecord APlay(int level, const std::string& script) {
    PlayRecord record;
    record.level = level;
    record.seed = 42;
    record.script = script;
    return record;
}

constexpr const char* kService = "http://127.0.0.1:8090";

struct Client {
    explicit Client(OnlineStore& store, FakeService& http, std::optional<PlayRecord>& play)
        : profile(kService, store, http, [&play] { return play; }) {}
    OnlineProfile profile;
};

void SignIn(OnlineProfile& profile, FakeService& http, SignInStatus expected = SignInStatus::Success) {
    std::optional<SignInStatus> heard;
    profile.Authenticate([&heard](SignInStatus s) { heard = s; });
    if (!http.waiting.empty() && http.requests.back().path == "/v1/players")
        http.Answer(201, R"({"id":"p1","token":"secret-token"})");
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(*heard, expected);
}

TEST(OnlineQueue, ASignInMakesThePlayerOnceAndReportsCarryTheTokenAndTheRecord) {
    auto store = OnlineStore::InMemory();
    FakeService http;
    std::optional<PlayRecord> play = APlay(2, "1 down PushBtn\n");
    Client client(*store, http, play);
    SignIn(client.profile, http);
    SignIn(client.profile, http);  // reused: no second player
    ASSERT_EQ(http.requests.size(), 1u);

    bool reported = false;
    client.profile.ReportScore(17, LevelNumbered(2).leaderboard, [&reported](bool ok) { reported = ok; });
    EXPECT_TRUE(reported);
    ASSERT_EQ(http.requests.size(), 2u);
    const HttpRequest& sent = http.requests.back();
    EXPECT_EQ(sent.path, "/v1/scores");
    EXPECT_EQ(sent.token, "secret-token");
    const auto body = nlohmann::json::parse(sent.body);
    EXPECT_EQ(body["level"], 2);
    EXPECT_EQ(body["score"], 17);
    EXPECT_EQ(body["record"]["seed"], 42);
    EXPECT_EQ(body["record"]["script"], "1 down PushBtn\n");
    EXPECT_EQ(body["record"]["rules"], kRulesVersion);
    http.Answer(201, R"({"accepted":true,"rank":1})");
    EXPECT_TRUE(store->Queued(kService).empty());
}

TEST(OnlineQueue, OfflineOrRefusedTheScoreWaitsAndGoesOutOnceAnsweredForGood) {
    // Each answer the service can give the first send, and whether the report stays queued.
    struct Case { int status; bool stays; };
    for (const Case c : {Case{0, true}, Case{500, true}, Case{503, true}, Case{429, true}, Case{422, false}, Case{201, false}}) {
        SCOPED_TRACE(c.status);
        auto store = OnlineStore::InMemory();
        FakeService http;
        std::optional<PlayRecord> play = APlay(1, "0.5 click PushBtn\n");
        Client client(*store, http, play);
        SignIn(client.profile, http);
        client.profile.ReportScore(5, LevelNumbered(1).leaderboard, nullptr);
        http.Answer(c.status, c.status == 422 ? R"({"accepted":false,"reason":"forged"})" : "{}");
        EXPECT_EQ(store->Queued(kService).size(), c.stays ? 1u : 0u);
        // The next report sends the waiting one first, then itself: none twice, none lost.
        play = APlay(1, "0.7 click PushBtn\n");
        client.profile.ReportScore(6, LevelNumbered(1).leaderboard, nullptr);
        while (!http.waiting.empty()) http.Answer(201, R"({"accepted":true,"rank":1})");
        EXPECT_TRUE(store->Queued(kService).empty());
        const size_t scores = static_cast<size_t>(std::count_if(http.requests.begin(), http.requests.end(),
                                                                [](const HttpRequest& r) { return r.path == "/v1/scores"; }));
        EXPECT_EQ(scores, c.stays ? 3u : 2u) << "the waiting report is sent again exactly once";
    }
}

TEST(OnlineQueue, AScoreReportedOfflineSurvivesARestartAndIsSentAtTheNextSignIn) {
    TempDir dir;
    const std::string path = OnlineStorePathBeside(dir.File("prefs.db"));
    {
        auto store = OnlineStore::Open(path);
        FakeService http;
        std::optional<PlayRecord> play = APlay(3, "2 key space\n");
        Client client(*store, http, play);
        SignIn(client.profile, http);
        client.profile.ReportScore(9, LevelNumbered(3).leaderboard, nullptr);
        // The game ends before any answer comes.
    }
    auto store = OnlineStore::Open(path);
    ASSERT_EQ(store->Queued(kService).size(), 1u);
    ASSERT_TRUE(store->PlayerOf(kService).has_value());
    EXPECT_EQ(store->PlayerOf(kService)->token, "secret-token");
    FakeService http;
    std::optional<PlayRecord> none;
    Client client(*store, http, none);
    SignIn(client.profile, http);  // known already: no new player, and the outbox goes out
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].path, "/v1/scores");
    EXPECT_EQ(nlohmann::json::parse(http.requests[0].body)["score"], 9);
    http.Answer(201, R"({"accepted":true,"rank":3})");
    EXPECT_TRUE(OnlineStore::Open(path)->Queued(kService).empty());
}

// The store keeps the bearer token: whatever folder --prefs names, no one but the player reads it.
TEST(OnlineQueue, TheStoreThatKeepsTheTokenIsThePlayersAlone) {
    TempDir dir;
    std::filesystem::permissions(dir.path, std::filesystem::perms::all);  // a folder open to all
    const std::string fresh = dir.File("fresh-online-player.db");
    const std::string loose = dir.File("loose-online-player.db");
    std::FILE* made = std::fopen(loose.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    std::filesystem::permissions(loose, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    for (const std::string& path : {fresh, loose}) {
        SCOPED_TRACE(path);
        auto store = OnlineStore::Open(path);
        store->SetPlayer(kService, {"id-1", "secret-token"});
        const auto perms = std::filesystem::status(path).permissions();
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
    }
}

TEST(OnlineQueue, AScoreWithoutARecordedPlayOfItsLevelIsNotSent) {
    auto store = OnlineStore::InMemory();
    FakeService http;
    std::optional<PlayRecord> play = APlay(2, "1 down PushBtn\n");
    Client client(*store, http, play);
    SignIn(client.profile, http);
    bool reported = true;
    client.profile.ReportScore(10, LevelNumbered(1).leaderboard, [&reported](bool ok) { reported = ok; });
    EXPECT_FALSE(reported);
    EXPECT_EQ(http.requests.size(), 1u);
    EXPECT_TRUE(store->Queued(kService).empty());
}

// The display asks each level's board with the player's token, and lists its top ten and the
// player's own rank; a level the service cannot answer says so, and a malformed answer is no crash.
TEST(OnlineBoards, TheDisplayShowsEachLevelsTopTenAndTheOwnRank) {
    engine::Engine engine;
    auto store = OnlineStore::InMemory();
    FakeService http;
    std::optional<PlayRecord> none;
    Client client(*store, http, none);
    SignIn(client.profile, http);
    client.profile.ShowLeaderboardUI();
    const size_t levels = Levels().size();
    ASSERT_EQ(http.waiting.size(), levels);
    for (size_t i = 1; i <= levels; ++i) {
        EXPECT_EQ(http.requests[i].path, "/v1/leaderboards/" + std::to_string(i) + "?limit=10");
        EXPECT_EQ(http.requests[i].token, "secret-token");
    }
    std::string top = R"({"level":1,"entries":[)";
    for (int rank = 1; rank <= 10; ++rank)
        top += std::string(rank > 1 ? "," : "") + R"({"rank":)" + std::to_string(rank) + R"(,"name":"P)" +
               std::to_string(rank) + R"(","score":)" + std::to_string(1000 - rank) + "}";
    top += R"(],"me":{"rank":42,"score":12}})";
    http.Answer(200, top);
    http.Answer(200, R"({"level":2,"entries":[],"me":{"rank":null,"score":null}})");
    http.Answer(0, "");
    http.Answer(200, R"({"level":4,"entries":[{"rank":"one","score":[]}],"me":7})");
    while (!http.waiting.empty()) http.Answer(503);
    engine.Step(1.0 / 60);
    auto text = [&engine](const std::string& name) {
        engine::GameObject* object = engine.PersistentScene().FindAnywhere(name);
        auto* t = object ? object->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("<none>");
    };
    const std::string first = text("Scores1");
    EXPECT_EQ(first.find("1.  P1  999"), 0u) << first;
    EXPECT_NE(first.find("10.  P10  990"), std::string::npos) << first;
    EXPECT_NE(first.find("You: #42  12"), std::string::npos) << first;
    EXPECT_EQ(text("Scores2"), "No scores yet\n\nYou: no score yet");
    EXPECT_EQ(text("Scores3"), "Offline");
    EXPECT_EQ(text("Scores4"), "No scores yet\n\nYou: no score yet");
}

} // namespace
} // namespace online
