// The interstitial advert after a lost play, on every path the advertising client can take:
// not initialised yet, shown and closed, still loading, a failed load, a failure to open. Each
// case plays level 1 as one reached from the menu and checks the advert's log lines in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../scoring/play_fixture.h"
#include "engine/engine.h"
#include "scenes/scenes.h"
#include "services/ads_manager.h"

namespace {

using Outcome = RecordingAdvertising::Outcome;

// One case is a list of these steps, carried out in order by the switch in the test below.
enum class Step { Lose, Close, Hold, Release, PlayAgain };

// The advert's lines of the log, errors marked "E: ".
std::vector<std::string> AdvertLines(const engine::CaptureLogSink& log) {
    // Keeps the order of the log and drops every line that is not about adverts, so the expected
    // lists need not mention the game's other messages.
    std::vector<std::string> lines;
    for (const auto& line : log.lines) {
        const std::string& t = line.text;
        // Leaving off the first letter matches both "Interstitial" and "interstitial". The
        // spelling "interestitial" in one logged message does not contain that piece, so it needs
        // a search of its own.
        if (t.find("nterstitial") == std::string::npos && t.find("interestitial") == std::string::npos &&
            t.find("mobile ads") == std::string::npos)
            continue;
        lines.push_back((line.severity == engine::Severity::Error ? "E: " : "") + t);
    }
    return lines;
}

// The expected lines are the complete advert log of the case, not a selection: one line too many
// fails it as surely as one missing.
struct Case {
    const char* name;
    Outcome outcome;
    std::vector<Step> steps;
    std::vector<std::string> lines;
    // Counts attempts to show, so an advert that fails to open still counts as 1.
    int shows;
};

TEST(Adverts, EveryPathOfTheInterstitialLogsWhatHappened) {
    const std::string loaded = "Interstitial ad loaded with response : recorded interstitial ";
    // The order of the steps decides the path. Hold before the first Lose keeps back even the
    // answer to the initialisation, so no "mobile ads intialized" line appears. Hold between Lose
    // and Close lets the first advert through but leaves the load that follows the closing
    // unanswered, so the second loss finds the advert not ready.
    const std::vector<Case> cases = {
        {"game over before the client has initialised", Outcome::Ok, {Step::Hold, Step::Lose},
         {"E: No interestitial ad"}, 0},
        {"two lost plays with the advert closed in between", Outcome::Ok,
         {Step::Lose, Step::Close, Step::PlayAgain, Step::Lose},
         {"mobile ads intialized", "Loading the interstitial ad.", loaded + "1", "Showing interstitial ad.",
          "Interstitial Ad full screen content closed.", "Loading the interstitial ad.", loaded + "2",
          "Showing interstitial ad."},
         2},
        {"game over while the next advert is still loading", Outcome::Ok,
         {Step::Lose, Step::Hold, Step::Close, Step::PlayAgain, Step::Lose},
         {"mobile ads intialized", "Loading the interstitial ad.", loaded + "1", "Showing interstitial ad.",
          "Interstitial Ad full screen content closed.", "Loading the interstitial ad.",
          "E: Interstitial ad is not ready yet."},
         1},
        {"a load that fails leaves no advert for good", Outcome::FailLoad,
         {Step::Lose, Step::PlayAgain, Step::Lose},
         {"mobile ads intialized", "Loading the interstitial ad.",
          "E: interstitial ad failed to load an ad with error : No fill.", "E: Interstitial ad is not ready yet.",
          "E: Interstitial ad is not ready yet."},
         0},
        {"a failure to open loads the next one", Outcome::FailOpen, {Step::Lose},
         {"mobile ads intialized", "Loading the interstitial ad.", loaded + "1", "Showing interstitial ad.",
          "E: Interstitial ad failed to open full screen content with error : The advert could not be shown.",
          "Loading the interstitial ad.", loaded + "2"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine, log and recorder for each case, so that lines and counts start from
        // nothing.
        PlayFixture f(1);
        RecordingAdvertising& ads = f.services.advertising();
        // Scripted before the manager is brought in, so that its very first load already gets this
        // outcome.
        ads.outcome = c.outcome;
        scenes::LeaveMenuServicesBehind(f.engine);
        for (Step step : c.steps) {
            switch (step) {
            case Step::Hold: ads.holdAnswers = true; break;
            case Step::Release:
                ads.holdAnswers = false;
                ads.ReleaseHeld();
                break;
            case Step::Lose:
                f.RunFor(0.5);  // the advert, if any, is ready by now
                f.c().GameOver();
                f.RunFor(0.6);  // shown half a second later
                break;
            case Step::Close:
                // Fails if no advert is on screen to close. An ASSERT leaves the whole test
                // function, so the remaining cases are not run either.
                ASSERT_TRUE(ads.CloseShown());
                // Gives the manager a few frames to handle the closing and ask for the next advert
                // before the next step.
                f.Frames(3);
                break;
            case Step::PlayAgain:
                f.Click("PlayAgainBtn");
                f.Frames(2);
                ASSERT_FALSE(f.c().gameOver) << "the game-over panel stays usable";
                break;
            }
        }
        EXPECT_EQ(AdvertLines(f.log), c.lines);
        // The client's own counter and the recorded trace are checked separately, so they must
        // agree on the number of shows.
        EXPECT_EQ(ads.shows, c.shows);
        EXPECT_EQ(f.services.Count("showInterstitial"), c.shows);
    }
}

TEST(Adverts, TheClosedAdvertIsReleasedBeforeTheNextLoad) {
    PlayFixture f(1);
    scenes::LeaveMenuServicesBehind(f.engine);
    f.RunFor(0.5);
    f.c().GameOver();
    f.RunFor(0.6);
    ASSERT_TRUE(f.services.advertising().CloseShown());
    f.Frames(2);
    std::vector<std::string> ops;
    // Only the advertising calls matter here; initialize is kept because it must come before the
    // first load.
    for (const std::string& call : f.services.Calls())
        if (call.find("Interstitial") != std::string::npos || call.find("initialize") != std::string::npos)
            ops.push_back(call.substr(0, call.find('"', 7)));
    // The destroy has to stand between the show and the second load: the used advert is given up
    // before another one is requested.
    EXPECT_EQ(ops, (std::vector<std::string>{R"({"op":"initialize)", R"({"op":"loadInterstitial)",
                                             R"({"op":"showInterstitial)", R"({"op":"destroyInterstitial)",
                                             R"({"op":"loadInterstitial)"}));
}

TEST(Adverts, OneManagerLivesAcrossSceneLoadsAndALaterOneStandsAside) {
    PlayFixture f(1);
    scenes::LeaveMenuServicesBehind(f.engine);
    f.Frames(3);
    AdsManager* first = AdsManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    // Without a loaded advert at this point, the later check that it was never replaced would
    // prove nothing.
    ASSERT_TRUE(first->interstitial);
    // Each menu visit builds an AdsManager of its own; the first keeps its advert.
    for (int visit = 0; visit < 2; ++visit) {
        // Scene 0 is the menu. Going there and on to scene 2 twice gives two more managers the
        // chance to take over or to load an advert.
        f.engine.LoadScene(0);
        f.Frames(3);
        f.engine.LoadScene(2);
        f.Frames(3);
    }
    EXPECT_EQ(AdsManager::Instance.Get(), first);
    // Living in the persistent scene is what carries the manager through the scene loads.
    EXPECT_EQ(first->gameObject().scene(), &f.engine.PersistentScene());
    EXPECT_EQ(f.services.advertising().loads, 1) << "one advert loaded, never replaced";
    EXPECT_EQ(f.log.Count("mobile ads intialized"), 1);
    std::vector<engine::Component*> components;
    f.engine.PersistentScene().CollectComponents(components);
    // The static Instance could point to the first manager while others stayed alive, so the
    // components themselves are counted.
    EXPECT_EQ(std::count_if(components.begin(), components.end(),
                            [](engine::Component* c) { return dynamic_cast<AdsManager*>(c) != nullptr; }),
              1);
}

TEST(Adverts, NoManagerMeansNoAdvert) {
    PlayFixture f(1);  // started on its own: nothing was left behind
    f.RunFor(0.5);
    f.c().GameOver();
    // Twice the half second after which an advert would be shown.
    f.RunFor(1);
    // Calls() holds the calls of all the recorded services, so this also shows that no score was
    // reported.
    EXPECT_EQ(f.services.Calls().size(), 0u);
    EXPECT_TRUE(AdvertLines(f.log).empty());
}

} // namespace
