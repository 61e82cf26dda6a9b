// The replay behind an online score: it reaches what simulate reaches from the same record,
// and refuses every record that does not prove the score claimed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/record/replay.h"
#include "platform/record/simulation.h"
#include "scenes/scenes.h"

namespace {

// Pushes for `hold` seconds every so often until the level is lost, at 60 frames a second.
std::string PushingScript(double hold) {
    // The stream's default six significant digits also drop the rounding noise that t gathers over
    // the loop.
    std::ostringstream s;
    s << "0 dt 0.016666666666666666\n";
    // With hold 0.8 the first push lasts from 1 to 1.8 and the next starts at 3.3. No push starts
    // at 200 or later, which leaves the rest of the time up to 300 for the level to be lost.
    for (double t = 1; t < 200; t += hold + 1.5) s << t << " down pushBtn\n" << t + hold << " up pushBtn\n";
    s << "300 end\n";
    return s.str();
}

// The script holds only frame times, presses, releases and the end, because a record with a `call`
// in it is refused.
PlayRecord Pushing(int level, double hold) {
    PlayRecord record;
    record.level = level;
    record.seed = 3;
    record.prefs = {{"FirstTimeLoaded", 1}};
    record.script = PushingScript(hold);
    return record;
}

// The score `sneakypuff simulate --scene L --seed S --signed-in --pref … script` reports.
int SimulatedScore(const PlayRecord& record) {
    // The options come from the record through ReplayOptions, so seed, level and prefs cannot
    // drift apart from the record under test.
    SimulationOptions options = ReplayOptions(record);
    std::istringstream script(record.script);
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulation(options, &script, out, err, RegisterGameScenes), 0) << err.str();
    // Plain searching: <regex> trips g++ 12's maybe-uninitialized warning in the sanitizer build.
    const std::string trace = out.str();
    const size_t report = trace.find(R"("op":"reportScore")");
    // The first brace after the report closes it; a score found beyond that belongs to something
    // else and is not taken.
    const size_t end = report == std::string::npos ? report : trace.find('}', report);
    const size_t score = report == std::string::npos ? report : trace.find(R"("score":)", report);
    EXPECT_TRUE(score != std::string::npos && score < end) << trace;
    // EXPECT_TRUE does not leave the function, so this keeps stoi off a bad position. The -1 then
    // fails the caller's check for a score above 0.
    if (score == std::string::npos || score >= end) return -1;
    // The key with its quotes and colon is 8 characters, so the number starts at score + 8; stoi
    // stops at the first character that is no digit.
    return std::stoi(trace.substr(score + 8));
}

} // namespace

TEST(Replay, ReachesTheScoreSimulateReportsAndOnlyThatOne) {
    for (int level : {1, 4})
        for (double hold : {0.8, 1.5}) {
            SCOPED_TRACE("level " + std::to_string(level) + " hold " + std::to_string(hold));
            const PlayRecord record = Pushing(level, hold);
            const int score = SimulatedScore(record);
            // A score of 0 would prove little and would make the claim of score - 1 below
            // negative.
            ASSERT_GT(score, 0);
            ReplayResult result = Replay(record);
            ASSERT_FALSE(result.error) << *result.error;
            EXPECT_TRUE(result.gameOver);
            EXPECT_EQ(result.level, level);
            EXPECT_EQ(result.score, score);
            EXPECT_EQ(RefuseScore(record, level, score), std::nullopt);
            EXPECT_NE(RefuseScore(record, level, score + 1), std::nullopt) << "a score the play never reached";
            // A claim below the real score is refused too: only the exact score passes.
            EXPECT_NE(RefuseScore(record, level, score - 1), std::nullopt);
        }
}

TEST(Replay, RefusesWhatDoesNotProveTheScore) {
    const PlayRecord good = Pushing(1, 1.5);
    // The true score of the unchanged record is claimed in each case, so the refusal comes from
    // what the case changes.
    const int score = Replay(good).score;
    struct Case { const char* what; PlayRecord record; int level; const char* reason; };
    auto with = [&](auto change) {
        PlayRecord r = good;
        change(r);
        return r;
    };
    ReplayLimits limits;
    // At 60 frames a second the good script's 300 s make 18000 frames, which fits. The last case
    // asks for 10 s in steps of 0.000002 s, 5000000 frames, and does not.
    limits.mostFrames = 20000;
    const Case cases[] = {
        {"another rules version", with([](PlayRecord& r) { r.rules = "0"; }), 1, "rules version \"0\""},
        {"another level claimed", good, 2, "of level 1, not 2"},
        {"played in another level", with([](PlayRecord& r) { r.level = 4; }), 4, "score of"},
        {"no such level", with([](PlayRecord& r) { r.level = 0; }), 0, "no level 0"},
        {"a test's bonus", with([](PlayRecord& r) { r.script = "0 dt 0.02\n0.5 call IncreaseScore\n300 end\n"; }), 1,
         "only a player's input"},
        {"a control the level lacks", with([](PlayRecord& r) { r.script = "0 dt 0.02\n0.5 down noSuchBtn\n1 end\n"; }), 1,
         "script line 2"},
        {"a malformed line", with([](PlayRecord& r) { r.script += "oops\n"; }), 1, "script line"},
        {"ends before the game over", with([](PlayRecord& r) { r.script = "0 dt 0.02\n3 end\n"; }), 1,
         "before the play's game over"},
        {"longer than the longest play", with([](PlayRecord& r) { r.script = "0 dt 0.000002\n10 end\n"; }), 1,
         "longer than the longest play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::string> refusal = RefuseScore(c.record, c.level, score, limits);
        ASSERT_TRUE(refusal);
        EXPECT_NE(refusal->find(c.reason), std::string::npos) << *refusal;
    }
}

TEST(Replay, TheRecordsJsonCarriesItsRulesSeedPrefsAndScript) {
    PlayRecord record;
    // The largest 64-bit unsigned value: a signed number or a double on the way to the JSON would
    // not keep its digits.
    record.seed = 18446744073709551615u;
    record.prefs = {{"FirstTimeLoaded", 1}};
    // The newlines and quotes must come out escaped, as the raw string below spells them.
    record.script = "0 dt 0.02\n1 \"end\"\n";
    EXPECT_EQ(PlayRecordJson(record), std::string(R"({"rules":")") + kRulesVersion +
                                          R"(","seed":18446744073709551615,"prefs":{"FirstTimeLoaded":1},"script":"0 dt 0.02\n1 \"end\"\n"})");
}
