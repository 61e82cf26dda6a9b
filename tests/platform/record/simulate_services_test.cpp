// simulate's platform services: --signin and --ads pick the answers of the recording clients,
// `close-ad` closes the advert on screen, and a run that starts in a level first makes what the
// menu would have left behind, so the level's lost play shows its advert.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "platform/record/game_run.h"
#include "platform/record/simulate_command_line.h"
#include "platform/record/simulation.h"
#include "scenes/scenes.h"

namespace {

// Drives whole scripted runs of the game and checks the trace they write. Simulate replaces the
// caller's prefs with three preset ones and passes options and script to RunGame, whose result
// carries the status, the error text and the searchable output. Parse works without a run: it
// turns arguments into options or rejects them. The tests choose sign-in and advert outcomes
// through the options, time their commands around a lost play and then count service calls. The
// last test calls RunSimulation directly, so it runs without the preset prefs.
GameRun Simulate(const std::string& script, SimulationOptions options) {
    options.prefs = {{"FirstTimeLoaded", 1}, {"FirstTimeRawFoodLoaded", 1}, {"FirstTimeBirdLoaded", 1}};
    return RunGame(options, script);
}

// The command line as `sneakypuff simulate ARGS` reads it.
std::optional<SimulateCommandLine> Parse(std::vector<std::string> args) {
    SimulateCommandLine line;
    CLI::App app;
    line.AddTo(app);
    // CLI11 takes the first entry as the program name, so the real arguments start at index 1. The
    // pointers borrow from args, which lives until the function returns.
    std::vector<const char*> argv{"simulate"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError&) {
        return std::nullopt;
    }
    std::ostringstream err;
    // Finish is a second check after the parse. Its message is dropped, so a caller learns only
    // that the arguments were refused.
    if (line.Finish(err)) return std::nullopt;
    return line;
}

TEST(SimulateServices, SignInAndAdvertOptions) {
    using Ads = RecordingAdvertising::Outcome;
    struct Case { std::vector<std::string> args; bool valid; SignInStatus signIn; Ads ads; };
    // The row without arguments pins the defaults, which equal an explicit ok for both options.
    // The last row shows that a mere beginning of fail-load or fail-open is not accepted.
    const std::vector<Case> cases = {
        {{}, true, SignInStatus::Success, Ads::Ok},
        {{"--signin", "cancel", "--ads", "fail-load"}, true, SignInStatus::Canceled, Ads::FailLoad},
        {{"--signin", "error", "--ads", "fail-open"}, true, SignInStatus::InternalError, Ads::FailOpen},
        {{"--signin", "ok", "--ads", "ok"}, true, SignInStatus::Success, Ads::Ok},
        {{"--signin", "maybe"}, false, {}, {}},
        {{"--ads", "fail"}, false, {}, {}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        auto line = Parse(c.args);
        ASSERT_EQ(line.has_value(), c.valid);
        // A rejected row has no options to compare; its signIn and ads are fillers.
        if (!line) continue;
        EXPECT_EQ(line->options.signIn, c.signIn);
        EXPECT_EQ(line->options.ads, c.ads);
    }
}

TEST(SimulateServices, TheMenuSignsInWithTheOutcomeAsked) {
    struct Case { SignInStatus outcome; const char* line; bool signedIn; };
    const std::vector<Case> cases = {
        {SignInStatus::Success, "Google Play Games: signed in", true},
        {SignInStatus::Canceled, "Google Play Games: sign-in failed: Canceled", false},
        {SignInStatus::InternalError, "Google Play Games: sign-in failed: InternalError", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SimulationOptions options;
        options.scene = 0;
        options.signIn = c.outcome;
        const GameRun run = Simulate("0.1 click OnlineModeBtn\n0.2 dump\n", options);
        ASSERT_EQ(run.status, 0) << run.err;
        // Activated once as the menu starts: debug logging first, then the activation.
        EXPECT_TRUE(run.Has(R"("service":{"op":"debugLog","enabled":true})"));
        EXPECT_EQ(run.Count(R"("service":{"op":"activate"})"), 1);
        EXPECT_EQ(run.Count(R"("service":{"op":"authenticate"})"), 1);
        // The leaderboard may open only after a successful sign-in, so the other outcomes must
        // count exactly zero.
        EXPECT_EQ(run.Count(R"("service":{"op":"showLeaderboardUI"})"), c.signedIn ? 1 : 0);
        EXPECT_TRUE(run.Has(c.line));
        EXPECT_TRUE(run.Has(std::string(R"("isConnectedToGooglePlayServices":)") + (c.signedIn ? "true" : "false")));
        EXPECT_TRUE(run.Has(R"("buttonsInteractable":true)"));
    }
}

TEST(SimulateServices, CloseAdClosesTheAdvertOnScreen) {
    SimulationOptions options;
    options.scene = 2;
    // The bar blows out at 20.1 s; the advert shows half a second later.
    const GameRun run = Simulate("21 close-ad\n22 end\n", options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has(R"({"t":21.000,"frame":1260,"log":"Interstitial Ad full screen content closed.","severity":"info"})"));
    EXPECT_TRUE(run.Has(R"({"t":21.000,"frame":1260,"service":{"op":"destroyInterstitial"}})"));
    // One load for the advert that was shown and one for its successor after the close. The
    // pattern stops before the closing brace because the line may carry further fields.
    EXPECT_EQ(run.Count(R"("service":{"op":"loadInterstitial")"), 2);
    EXPECT_TRUE(run.Has("recorded interstitial 2"));
}

TEST(SimulateServices, CloseAdWithoutAnAdvertStopsTheRun) {
    struct Case { int scene; RecordingAdvertising::Outcome ads; const char* script; };
    // The second row waits until 22 s, past the 20.6 s at which scene 2 would show its advert, so
    // the refusal comes from the failed opening and not from an early command.
    const std::vector<Case> cases = {
        {1, RecordingAdvertising::Outcome::Ok, "1 close-ad\n"},            // nothing lost yet
        {2, RecordingAdvertising::Outcome::FailOpen, "22 close-ad\n"},     // the showing failed
        {0, RecordingAdvertising::Outcome::Ok, "0.5 close-ad\n"},          // the menu shows none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SimulationOptions options;
        options.scene = c.scene;
        options.ads = c.ads;
        const GameRun run = Simulate(c.script, options);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("script line 1: close-ad: no advert is on screen"), std::string::npos) << run.err;
    }
}

TEST(SimulateServices, ADeadAdvertLeavesEveryLostPlayWithout) {
    SimulationOptions options;
    options.scene = 2;
    options.ads = RecordingAdvertising::Outcome::FailLoad;
    // The end lies well after 20.6 s, so a count of zero showings means none was tried, not that
    // the run stopped too soon.
    const GameRun run = Simulate("25 end\n", options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("interstitial ad failed to load an ad with error : No fill."));
    EXPECT_TRUE(run.Has(R"("log":"Interstitial ad is not ready yet.","severity":"error")"));
    EXPECT_EQ(run.Count(R"("service":{"op":"showInterstitial"})"), 0);
}

TEST(SimulateServices, FromTheMenuIntoALostPlayWithItsAdvertAndBack) {
    SimulationOptions options;
    options.scene = 0;
    const GameRun run =
        Simulate("0.5 click StartBtn\n23 close-ad\n23.5 click BackToMainMenuBtn\n26 dump\n26 end\n", options);
    ASSERT_EQ(run.status, 0) << run.err;
    // The level starts at 1.5 s and is lost at frame 1297; the advert follows 30 frames later, at
    // 1327, which is half a second at 60 fps. The last entry has no time because it sits inside
    // the dump taken at 26 s.
    for (const char* line : {
             R"({"t":1.500,"frame":90,"scene":"Level1","index":1})",
             R"({"t":21.617,"frame":1297,"log":"Game Over","severity":"info"})",
             R"({"t":22.117,"frame":1327,"service":{"op":"showInterstitial"}})",
             R"({"t":23.000,"frame":1380,"log":"Interstitial Ad full screen content closed.","severity":"info"})",
             R"({"t":24.500,"frame":1470,"scene":"Menu","index":0})",
             R"("scene":"Menu","timeScale":1)",
         })
        EXPECT_TRUE(run.Has(line)) << line;
    EXPECT_EQ(run.Count("mobile ads intialized"), 1) << "the menu's AdsManager, kept across both loads";
    // The menu scene runs twice here, at the start and again from 24.5 s, yet it may activate only
    // once.
    EXPECT_EQ(run.Count(R"("service":{"op":"activate"})"), 1);
}

TEST(SimulateServices, ALevelStartedOnItsOwnGetsTheMenusAdvertOnlyWhenAsked) {
    for (bool leftBehind : {true, false}) {
        SCOPED_TRACE(leftBehind);
        SimulationOptions options;
        options.scene = 1;
        std::istringstream in("0.5 end\n");
        std::ostringstream out, err;
        // Left unset in the second round, which must then show no initialize call.
        if (leftBehind) options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
        ASSERT_EQ(RunSimulation(options, &in, out, err, RegisterGameScenes), 0) << err.str();
        // Comparing with leftBehind tests both directions: the call is present when asked for and
        // absent otherwise.
        EXPECT_EQ(out.str().find(R"("service":{"op":"initialize"})") != std::string::npos, leftBehind);
    }
}

} // namespace
