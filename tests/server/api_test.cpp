// The service's API, the same suite on each store: a real service on a free 127.0.0.1 port,
// spoken to over HTTP as any client would.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <atomic>
#include <map>
#include <thread>
#include <memory>
#include <string>

#include "plays.h"
#include "postgres_instance.h"
#include "server/service.h"
#include "server/store.h"
#include "temp_dir.h"

using nlohmann::json;

namespace {

// Started on the first test that needs it, for the whole run.
PostgresInstance* SharedPostgres(std::string& whyNot) {
    // Both are function statics, so Start runs once and a failed start is not tried again: later
    // calls get the same null and the same reason. why is declared first because Start fills it
    // in.
    static std::string why;
    static std::unique_ptr<PostgresInstance> instance = PostgresInstance::Start(why);
    whyNot = why;
    return instance.get();
}

// A reply that never came keeps status 0, which matches no expected status. body stays null when
// the answer has no content, and a header that was not sent reads as an empty string.
struct Reply {
    int status = 0;
    json body;
    std::string retryAfter, allowOrigin;
};

// The parameter names the store, and each test starts with an empty one and a running service.
// Tests talk to it through Send and the helpers built on it; Restart replaces the service but
// keeps the data, and OpenStore looks at that data without going through HTTP.
class Api : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            std::string whyNot;
            pg = SharedPostgres(whyNot);
            // Skipping in SetUp keeps the test body from running, but TearDown still runs, with
            // service null.
            if (!pg) GTEST_SKIP() << "no PostgreSQL for the PostgreSQL suite: " << whyNot;
            // The instance is shared by the whole run, so what earlier tests stored has to go. The
            // SQLite case needs no such step, as its file lies in a folder that belongs to this
            // one test.
            pg->Empty();
        }
        Restart(Options());
    }
    void TearDown() override { service.reset(); }

    static online::ServiceOptions Options() {
        online::ServiceOptions o;
        // Port 0 lets the system pick a free port; Send asks the service which one it got.
        o.port = 0;
        o.logRequests = false;
        o.addressRate = o.playerRate = o.scoreRate = 0;  // no limits but where a test sets them
        o.allowOrigins = {"https://play.example"};
        return o;
    }
    std::unique_ptr<online::Store> OpenStore() {
        // Each call opens another store on the same data, so a test can count scores while the
        // service has its own store open.
        return online::OpenStore(pg ? pg->Conninfo() : "sqlite:" + folder.File("online.db"), 4);
    }
    void Restart(const online::ServiceOptions& options) {
        // The old service must be gone before the new one is built: the assignment below alone
        // would create the second while the first still held its store.
        service.reset();
        service = std::make_unique<online::Service>(options, OpenStore());
        std::string error;
        // Fatal assertions need a function that returns void, which is why a failed Bind is
        // reported here and not returned.
        ASSERT_TRUE(service->Bind(error)) << error;
        service->Start();
    }

    // Makes one request on a client of its own. Any method other than GET and POST goes out as
    // OPTIONS, and body is used by POST alone. A token becomes the bearer header; an empty one
    // sends no Authorization at all.
    Reply Send(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "", httplib::Headers headers = {}) {
        httplib::Client client("127.0.0.1", service->Port());
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result r = method == "GET"    ? client.Get(path, headers)
                            : method == "POST" ? client.Post(path, headers, body, "application/json")
                                               : client.Options(path, headers);
        Reply reply;
        if (!r) {
            // Send returns a value, so it cannot use a fatal assertion; it records the failure and
            // hands back the untouched Reply.
            ADD_FAILURE() << method << ' ' << path << ": no answer";
            return reply;
        }
        reply.status = r->status;
        reply.retryAfter = r->get_header_value("Retry-After");
        reply.allowOrigin = r->get_header_value("Access-Control-Allow-Origin");
        if (!r->body.empty()) {
            // With exceptions turned off, text that is not JSON gives a discarded value, which the
            // next line reports together with the text.
            reply.body = json::parse(r->body, nullptr, false);
            EXPECT_FALSE(reply.body.is_discarded()) << "not JSON: " << r->body;
        }
        return reply;
    }
    // Registers a player and returns the token that later requests send as his. Without a name the
    // body is an empty object, so the field is absent and not an empty string.
    std::string NewPlayer(const std::string& name = "") {
        Reply r = Send("POST", "/v1/players", name.empty() ? "{}" : json{{"name", name}}.dump());
        EXPECT_EQ(r.status, 201);
        return r.body.value("token", "");
    }
    // The score a record's replay reaches, replayed once per run, before any service replays.
    static int32_t ScoreOf(const PlayRecord& record) {
        // Shared by all tests and both stores, so a record used again is not replayed again. The
        // level is added to the key so that records differing only in it get separate entries.
        static std::map<std::string, int32_t> known;
        const std::string key = PlayRecordJson(record) + std::to_string(record.level);
        if (auto it = known.find(key); it != known.end()) return it->second;
        ReplayResult result = Replay(record);
        // The message is evaluated only when the check fails, which is just when error holds a
        // value to read.
        EXPECT_FALSE(result.error) << *result.error;
        return known[key] = result.score;
    }
    // The claimed score is passed apart from the record, so that a test can claim one the record
    // does not reach.
    Reply Submit(const std::string& token, const PlayRecord& record, int32_t score) {
        return Send("POST", "/v1/scores", ScoreBody(record, score), token);
    }
    json Board(int level, const std::string& token = "") { return Send("GET", "/v1/leaderboards/" + std::to_string(level), "", token).body; }

    // Each player's own rank ("me") is his place on the board.
    void ExpectEveryRankAsTheBoardHasIt(int level, const std::vector<std::string>& tokens) {
        const json entries = Board(level)["entries"];
        for (const std::string& token : tokens) {
            const json me = Board(level, token)["me"];
            ASSERT_TRUE(me["rank"].is_number()) << me.dump();
            // Ranks start at 1 and entries at 0, so rank 2 is looked up at index 1. at() throws on
            // a rank beyond the list instead of reading past it. Every player given needs a score
            // on this level, since without one the rank is null.
            const json& entry = entries.at(me["rank"].get<size_t>() - 1);
            EXPECT_EQ(entry["name"], me["name"]);
            EXPECT_EQ(entry["score"], me["score"]);
        }
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives a service
    // that still uses the database in it.
    TempDir folder{"sp_online"};
    PostgresInstance* pg = nullptr;
    std::unique_ptr<online::Service> service;
};

} // namespace

TEST_P(Api, PlayersScoresAndTheBoardWithMe) {
    EXPECT_EQ(Send("GET", "/healthz").status, 200);
    const PlayRecord weak = PushingPlay(1, 3, 0.8), strong = PushingPlay(1, 3, 1.5), third = PushingPlay(1, 5, 1.5);
    const int32_t weakScore = ScoreOf(weak), strongScore = ScoreOf(strong), thirdScore = ScoreOf(third);
    ASSERT_LT(weakScore, strongScore);
    // Equality is allowed: Bruno reports before Chloe, so she comes after him whether her score is
    // lower or the same.
    ASSERT_LE(thirdScore, strongScore);

    Reply made = Send("POST", "/v1/players", json{{"name", "  Ame\u0301lie "}}.dump());
    ASSERT_EQ(made.status, 201);
    EXPECT_EQ(made.body["name"], "Am\u00e9lie") << "NFC, without the spaces at its ends";
    EXPECT_EQ(made.body["token"].get<std::string>().size(), 64u);
    const std::string amelie = made.body["token"], bruno = NewPlayer("Bruno"), chloe = NewPlayer("Chloe");

    Reply first = Submit(amelie, weak, weakScore);
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(first.body, (json{{"accepted", true}, {"rank", 1}}));
    EXPECT_EQ(Submit(bruno, strong, strongScore).body["rank"], 1);
    EXPECT_EQ(Submit(chloe, third, thirdScore).body["rank"], 2) << "a tie goes to who reached the score first";

    json board = Board(1);
    EXPECT_EQ(board["level"], 1);
    // The list is compared whole, so an additional field in an entry would fail as well as a wrong
    // order.
    EXPECT_EQ(board["entries"], (json::array({{{"rank", 1}, {"name", "Bruno"}, {"score", strongScore}},
                                              {{"rank", 2}, {"name", "Chloe"}, {"score", thirdScore}},
                                              {{"rank", 3}, {"name", "Am\u00e9lie"}, {"score", weakScore}}})));
    EXPECT_FALSE(board.contains("me"));
    EXPECT_EQ(Send("GET", "/v1/leaderboards/1?limit=1").body["entries"].size(), 1u);

    json me = Board(1, chloe)["me"];
    EXPECT_EQ(me["rank"], 2);
    EXPECT_EQ(me["score"], thirdScore);
    // Chloe is second of three, so the list holds the player above at index 0, her own row and the
    // player below at index 2.
    EXPECT_EQ(me["neighbours"].size(), 3u);
    EXPECT_EQ(me["neighbours"][0]["name"], "Bruno");
    EXPECT_EQ(me["neighbours"][2]["name"], "Am\u00e9lie");
    // With a token "me" is present even without a score, and its rank is null; without a token, as
    // checked above, "me" is missing altogether.
    EXPECT_EQ(Board(2, chloe)["me"]["rank"], nullptr) << "no score on that level";
    EXPECT_EQ(Board(2)["entries"], json::array());

    // A worse play leaves a player's best in place; a better one moves him up, past those below
    // him (Dora) no more. Each player once.
    const std::string dora = NewPlayer("Dora");
    const PlayRecord lowest = PushingPlay(1, 3, 0.2);
    ASSERT_LT(ScoreOf(lowest), weakScore);
    EXPECT_EQ(Submit(dora, lowest, ScoreOf(lowest)).body["rank"], 4);
    // 11 in place of 3 makes this a different record from the one Bruno already sent. The same
    // goes for Amélie's better play: the (1, 3, 1.5) record is his, and a play already reported by
    // another player is refused.
    const PlayRecord worse = PushingPlay(1, 11, 0.8);
    ASSERT_LT(ScoreOf(worse), strongScore);
    EXPECT_EQ(Submit(bruno, worse, ScoreOf(worse)).body["rank"], 1);
    EXPECT_EQ(Board(1)["entries"][0]["score"], strongScore);
    const PlayRecord better = PushingPlay(1, 11, 1.5);
    ASSERT_GT(ScoreOf(better), weakScore);
    // Only the status is checked, since her new rank depends on how this score compares with the
    // others. The comparison with the board below covers the rank.
    EXPECT_EQ(Submit(amelie, better, ScoreOf(better)).status, 201);
    EXPECT_EQ(Board(1, amelie)["me"]["score"], ScoreOf(better));
    EXPECT_EQ(Board(1)["entries"].size(), 4u);
    ExpectEveryRankAsTheBoardHasIt(1, {amelie, bruno, chloe, dora});

    // What was accepted is still there when the service starts again.
    Restart(Options());
    EXPECT_EQ(Board(1)["entries"][0]["name"], "Bruno");
}

TEST_P(Api, ADatabaseOfTheFirstSchemaIsMigratedWithItsRanks) {
    const std::string first = NewPlayer("First"), second = NewPlayer("Second");
    ASSERT_EQ(Submit(first, PushingPlay(1, 3, 1.5), ScoreOf(PushingPlay(1, 3, 1.5))).status, 201);
    ASSERT_EQ(Submit(second, PushingPlay(1, 3, 0.8), ScoreOf(PushingPlay(1, 3, 0.8))).status, 201);
    // Back to the schema before the counts of bests: the next start makes them from the bests.
    service.reset();
    {
        // Removing the row of version 2 as well as the table makes the next start take that
        // migration for not yet applied. The SQL contains no quotes, as it is passed to the shell
        // inside single ones. The service was stopped first, so nothing else has the database open
        // during the change.
        const std::string undo = "DROP TABLE best_counts; DELETE FROM schema_migrations WHERE version = 2";
        if (pg)
            ASSERT_EQ(std::system(("psql -q '" + pg->Conninfo() + "' -c '" + undo + "'").c_str()), 0);
        else
            ASSERT_EQ(std::system(("sqlite3 '" + folder.File("online.db") + "' '" + undo + "'").c_str()), 0);
    }
    Restart(Options());
    // First's play scores higher than Second's, so the ranks to find again are 1 and 2.
    ExpectEveryRankAsTheBoardHasIt(1, {first, second});
}

TEST_P(Api, ScoresTheirRecordsDoNotReachAreRefusedWithAReason) {
    const std::string token = NewPlayer();
    const PlayRecord play = PushingPlay(1, 3, 1.5);
    const int32_t score = ScoreOf(play);
    // Three copies of a valid play, each changed in one respect, so that a refusal can only come
    // from that change.
    PlayRecord oldRules = play, otherLevel = play, edited = play;
    oldRules.rules = "0";
    otherLevel.level = 4;
    // Both texts are 12 characters long, and only the first push is changed. The script has to
    // contain one: with nothing found, replace would throw.
    edited.script.replace(edited.script.find("down pushBtn"), 12, "down holdBtn");
    struct Case { const char* what; PlayRecord record; int32_t score; const char* reason; };
    // The last column is a fragment to look for in the reason, so the rest of the wording may
    // change. Wrong level and edited event share one, because both show up as a replay that ends
    // with another score.
    const Case cases[] = {
        {"a forged score the record never reached", play, score + 100, "ends with a score of"},
        {"a record of another level", otherLevel, score, "score of"},
        {"an older rules version", oldRules, score, "rules version \"0\""},
        {"an edited event", edited, score, "score of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply r = Submit(token, c.record, c.score);
        EXPECT_EQ(r.status, 422);
        EXPECT_EQ(r.body["accepted"], false);
        EXPECT_NE(r.body.value("reason", "").find(c.reason), std::string::npos) << r.body.dump();
    }
    // A refused play must leave nothing behind, neither on the level it was played on nor on level
    // 4, which the changed record names.
    EXPECT_EQ(Board(1)["entries"], json::array());
    EXPECT_EQ(Board(4)["entries"], json::array());
}

TEST_P(Api, ADuplicateIsCountedOnceWithTheSameAnswer) {
    const std::string token = NewPlayer(), other = NewPlayer();
    const PlayRecord play = PushingPlay(1, 3, 1.5);
    const int32_t score = ScoreOf(play);
    Reply first = Submit(token, play, score);
    ASSERT_EQ(first.status, 201);
    Reply again = Submit(token, play, score);
    EXPECT_EQ(again.status, 201);
    // Status and body equal those of the first report, so a client that sends again after losing
    // the answer cannot tell the difference.
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(Submit(other, play, score).status, 422) << "another player's play";
    // A known record does not let a different score through: the claim is still refused, not
    // answered as a duplicate.
    EXPECT_EQ(Submit(token, play, score + 1).status, 422);
    EXPECT_EQ(Board(1)["entries"].size(), 1u);
    // The board lists a player once however many plays are stored, so only the store's own count
    // shows that the second report added no row.
    EXPECT_EQ(OpenStore()->ScoreCount(), 1);
}

TEST_P(Api, EveryBadRequestIsA4xxWithAReason) {
    const std::string token = NewPlayer();
    const PlayRecord play = PushingPlay(1, 3, 1.5);
    // A body that would be accepted. The helpers below change a copy of it in one place, so each
    // case fails for the one thing it names.
    json good = json::parse(ScoreBody(play, ScoreOf(play)));
    auto without = [&](const char* key) { json j = good; j.erase(key); return j.dump(); };
    auto inRecord = [&](const char* key, json value) { json j = good; j["record"][key] = value; return j.dump(); };
    struct Case { const char* what; std::string method, path, body, token; int status; };
    const Case cases[] = {
        {"malformed JSON", "POST", "/v1/scores", "{\"level\": 1,", token, 400},
        {"not an object", "POST", "/v1/scores", "[1, 2]", token, 400},
        {"no level", "POST", "/v1/scores", without("level"), token, 400},
        {"a score that is no number", "POST", "/v1/scores", [&] { json j = good; j["score"] = "12"; return j.dump(); }(), token, 400},
        {"a negative score", "POST", "/v1/scores", [&] { json j = good; j["score"] = -1; return j.dump(); }(), token, 400},
        {"a fractional score", "POST", "/v1/scores", [&] { json j = good; j["score"] = 1.5; return j.dump(); }(), token, 400},
        {"no record", "POST", "/v1/scores", without("record"), token, 400},
        {"a seed that is negative", "POST", "/v1/scores", inRecord("seed", -3), token, 400},
        {"prefs that are no numbers", "POST", "/v1/scores", inRecord("prefs", {{"FirstTimeLoaded", "yes"}}), token, 400},
        {"a script that is no string", "POST", "/v1/scores", inRecord("script", 5), token, 400},
        {"an oversized body", "POST", "/v1/scores", std::string(300 * 1024, ' '), token, 413},
        {"no token", "POST", "/v1/scores", good.dump(), "", 401},
        {"a wrong token", "POST", "/v1/scores", good.dump(), std::string(64, 'a'), 401},
        {"a token of the wrong form", "POST", "/v1/scores", good.dump(), "x", 401},
        {"a wrong token on the board", "GET", "/v1/leaderboards/1", "", std::string(64, 'b'), 401},
        {"no such level", "GET", "/v1/leaderboards/99", "", "", 404},
        {"a limit out of range", "GET", "/v1/leaderboards/1?limit=0", "", "", 400},
        {"a limit that is no number", "GET", "/v1/leaderboards/1?limit=ten", "", "", 400},
        {"no such path", "GET", "/v1/nothing", "", "", 404},
        {"a name with a control character", "POST", "/v1/players", json{{"name", "a\u0007b"}}.dump(), "", 400},
        {"a name with a line break", "POST", "/v1/players", json{{"name", "a\nb"}}.dump(), "", 400},
        {"a name that reorders its neighbours", "POST", "/v1/players", json{{"name", "a\u202eb"}}.dump(), "", 400},
        {"a name too long", "POST", "/v1/players", json{{"name", std::string(25, 'x')}}.dump(), "", 400},
        {"a name that is no string", "POST", "/v1/players", json{{"name", 7}}.dump(), "", 400},
        {"a player body that is no JSON", "POST", "/v1/players", "name=x", "", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply r = Send(c.method, c.path, c.body, c.token);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.body.value("reason", "").empty()) << r.body.dump();
    }
    // A name of 24 characters, some outside the first plane, is taken whole.
    const std::string longest = std::string(20, 'x') + "\U0001F4A8\u00e9\u00e9\u00e9";
    EXPECT_EQ(Send("POST", "/v1/players", json{{"name", longest}}.dump()).body["name"], longest);
    EXPECT_EQ(Send("GET", "/healthz").status, 200) << "still serving";
}

TEST_P(Api, RateLimitsAnswer429WithRetryAfter) {
    online::ServiceOptions o = Options();
    // With rates this small next to nothing is refilled during the test, so the bursts alone
    // decide: three players and two scores pass, and the next of each is refused.
    o.scoreRate = 0.001;
    o.scoreBurst = 2;
    o.playerRate = 0.001;
    o.playerBurst = 3;
    Restart(o);
    const std::string token = NewPlayer();
    NewPlayer();
    NewPlayer();
    Reply refused = Send("POST", "/v1/players", "{}");
    EXPECT_EQ(refused.status, 429);
    // A missing header is read as "0", so the check fails normally where stoi would throw on an
    // empty string.
    EXPECT_GE(std::stoi(refused.retryAfter.empty() ? "0" : refused.retryAfter), 1);
    const PlayRecord play = PushingPlay(1, 3, 1.5);
    const int32_t score = ScoreOf(play);
    EXPECT_EQ(Submit(token, play, score).status, 201);
    // This is a duplicate, yet it uses up the second place in the burst: the limit counts reports,
    // not new scores.
    EXPECT_EQ(Submit(token, play, score).status, 201);
    Reply limited = Submit(token, play, score);
    EXPECT_EQ(limited.status, 429);
    EXPECT_FALSE(limited.retryAfter.empty());
    EXPECT_FALSE(limited.body.value("reason", "").empty());
}

TEST_P(Api, OnlyTheConfiguredPagesGetCors) {
    Reply allowed = Send("GET", "/v1/leaderboards/1", "", "", {{"Origin", "https://play.example"}});
    EXPECT_EQ(allowed.allowOrigin, "https://play.example");
    // Without the header a browser keeps the answer from the page that asked.
    EXPECT_EQ(Send("GET", "/v1/leaderboards/1", "", "", {{"Origin", "https://evil.example"}}).allowOrigin, "");
    // OPTIONS is the preflight a browser sends before a POST with a token or a JSON body; if it is
    // refused, the POST itself is never sent.
    EXPECT_EQ(Send("OPTIONS", "/v1/scores", "", "", {{"Origin", "https://play.example"}}).status, 204);
    EXPECT_EQ(Send("OPTIONS", "/v1/scores", "", "", {{"Origin", "https://evil.example"}}).status, 403);
}

// GoogleTest expands the suites when the run starts, so the test below this line is included too.
// The parameter doubles as the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, Api, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_P(Api, ReportsAtTheSameTimeAreEachCountedOnce) {
    constexpr int kPlays = 24;
    std::vector<std::string> tokens, bodies;
    for (int i = 0; i < 4; ++i) tokens.push_back(NewPlayer("p" + std::to_string(i)));
    for (int i = 0; i < kPlays; ++i) {
        // 200 + i makes every record different, so no play is refused as another player's. Every
        // third is the weaker kind, which mixes better and worse reports for each player.
        const PlayRecord play = PushingPlay(1, 200 + i, i % 3 == 0 ? 0.8 : 1.5);
        bodies.push_back(ScoreBody(play, ScoreOf(play)));  // replayed here before the service replays
    }
    // Every play twice, by its player, from eight connections at once.
    std::atomic<int> next{0}, created{0};
    std::vector<std::thread> reporters;
    for (int t = 0; t < 8; ++t)
        reporters.emplace_back([&] {
            httplib::Client client("127.0.0.1", service->Port());
            // next hands out 0 to 47, each number to one thread, and a thread ends at its first
            // number from 48 on.
            for (int i; (i = next++) < 2 * kPlays;) {
                // Numbers 10 and 11, for example, both give play 5, sent with the token of player
                // 5 % 4 = 1.
                const int play = i / 2;  // the two reports of a play side by side: they race
                auto r = client.Post("/v1/scores", {{"Authorization", "Bearer " + tokens[play % 4]}}, bodies[play],
                                     "application/json");
                // Adds 1 for a 201 and 0 for any other status or no answer, so the outcome is
                // checked once, after the threads have ended.
                created += r && r->status == 201;
            }
        });
    // The threads use the locals and the fixture by reference, so they must end before the results
    // are read and before the test returns.
    for (std::thread& t : reporters) t.join();
    // All 48 reports are answered with 201, the duplicates included, while the store holds 24.
    EXPECT_EQ(created, 2 * kPlays);
    EXPECT_EQ(OpenStore()->ScoreCount(), kPlays);
    ExpectEveryRankAsTheBoardHasIt(1, tokens);
}
