// Whole flows through the game's scenes, as a player goes: from the menu into a level and back
// after a lost play (with its advert), from a completed level to the next one through the menu
// (with its review), and online play with its leaderboard report. The recording clients answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../menu/menu_fixture.h"
#include "../../services/recorded_services.h"
#include "level/level_controller.h"
#include "services/ads_manager.h"

namespace {

// Flow appends these to the prefs a test passes in, so a test lists just the keys it is about.
const std::vector<std::pair<std::string, int>> kTutorialsSeen = {
    {"FirstTimeLoaded", 1}, {"FirstTimeRawFoodLoaded", 1}, {"FirstTimeBirdLoaded", 1}};

// The menu fixture with recording clients plugged into its engine. The base is built first because
// services needs its engine, and the frame in the constructor's body runs once both exist, so the
// recorder is in place before that frame.
struct Flow : MenuFixture {
    RecordedServices services{engine};

    explicit Flow(std::vector<std::pair<std::string, int>> prefs = {}) : MenuFixture(WithTutorialsSeen(prefs)) {
        Frames(1);
    }
    // Static because it runs in the constructor's initialiser list, before the base exists. The
    // test's own entries come first and the tutorial keys follow; duplicates are not removed.
    static std::vector<std::pair<std::string, int>> WithTutorialsSeen(std::vector<std::pair<std::string, int>> prefs) {
        prefs.insert(prefs.end(), kTutorialsSeen.begin(), kTutorialsSeen.end());
        return prefs;
    }

    // Selects a level on the book (waiting out its fade) and starts it.
    void StartLevel(int index) {
        // The index counts from 0, so StartLevel(0) leads to the scene Level1. The click and its
        // wait are left out when the book already shows the level, as it does after a completed
        // level has preselected the next one.
        if (menu().selectedLevelIndex != index) {
            ClickLevel(index);
            RunFor(1.1);
        }
        Click("StartBtn");
        RunFor(1.1);
    }
    // Looks the controller up on each call, so a test holds no reference to one from an earlier
    // level across a scene load.
    LevelController& level() {
        LevelController* c = RunningLevelController();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Nobody pushes: the bar fills until it blows out.
    void LoseByWaiting() {
        // The cap of 3600 frames turns a bar that never blows out into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 60 * 60 && !level().gameOver; ++i) Frames(1);
        ASSERT_TRUE(level().gameOver);
        RunFor(0.6);  // the advert's half second
    }
    // Checks that the menu is really back after the wait, then gives it one more frame before the
    // test reads its state, as the constructor does for the first menu.
    void BackToMenu(const char* button) {
        Click(button);
        RunFor(1.5);
        ASSERT_EQ(scene(), "Menu");
        Frames(1);
    }
};

TEST(Flows, MenuLevelGameOverWithItsAdvertAndBackToTheMenu) {
    Flow f;
    AdsManager* ads = AdsManager::Instance.Get();
    ASSERT_NE(ads, nullptr) << "the menu places the advert's owner";
    // The second round shows what outlives a scene load: the advert count must follow play, 1 and
    // then 2, and the owner must still be the object found before the loop.
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        f.StartLevel(0);
        ASSERT_EQ(f.scene(), "Level1");
        f.LoseByWaiting();
        EXPECT_TRUE(f.level().gameOverPanel->activeSelf());
        EXPECT_EQ(f.services.Count("showInterstitial"), play);
        ASSERT_TRUE(f.services.advertising().CloseShown());
        f.BackToMenu("BackToMainMenuBtn");
        EXPECT_EQ(f.menu().selectedLevelIndex, 0);
        EXPECT_EQ(AdsManager::Instance.Get(), ads) << "the same owner, across every load";
    }
    // The menu has started three times by now, at the beginning and after both plays, yet the
    // activation count stays at 1.
    EXPECT_EQ(f.menuServices.signIn.activations, 1) << "activated once, however often the menu loads";
    EXPECT_EQ(f.log.Count("Google Play Games: activating the platform"), 1);
    EXPECT_EQ(f.services.Count("reportScore"), 0) << "offline nothing is reported";
}

TEST(Flows, ACompletedLevelLeadsThroughTheMenuToTheNextOne) {
    // The stored level counts from 1 and the selected index from 0, so 2 here preselects index 1,
    // which starts Level2.
    Flow f({{"LastPlayedLevel", 2}});
    EXPECT_EQ(f.menu().selectedLevelIndex, 1);
    f.StartLevel(1);
    ASSERT_EQ(f.scene(), "Level2");
    // Completes the level by a direct call, so the test does not depend on playing it to its
    // target.
    f.level().LevelComplete();
    f.RunFor(4);  // the panel's reveal ends with its buttons
    f.BackToMenu("NextLevel");
    EXPECT_EQ(f.menu().selectedLevelIndex, 2) << "the next level is preselected";
    EXPECT_EQ(f.menuServices.reviewFlow.requests, 1);
    EXPECT_EQ(f.menuServices.reviewFlow.launched.size(), 1u);
    f.StartLevel(2);
    EXPECT_EQ(f.scene(), "Level3");
    EXPECT_EQ(f.services.Count("showInterstitial"), 0) << "no advert at level complete";
    // Back again without a new completion: no new review.
    f.level().GoBackToMainMenu();
    f.RunFor(1.5);
    ASSERT_EQ(f.scene(), "Menu");
    f.Frames(1);
    EXPECT_EQ(f.menuServices.reviewFlow.requests, 1);
}

TEST(Flows, OnlinePlayHasNoTargetAndReportsToTheLevelsLeaderboard) {
    struct Case { SignInStatus outcome; int level; const char* leaderboard; };
    const std::vector<Case> cases = {
        {SignInStatus::Success, 1, GPGSIds::leaderboard_eating_out},
        {SignInStatus::Success, 3, GPGSIds::leaderboard_the_zoo},
        {SignInStatus::Success, 4, GPGSIds::leaderboard_the_job},
        {SignInStatus::Canceled, 3, nullptr},
        {SignInStatus::InternalError, 2, nullptr},
    };
    // A new Flow for each case starts the call counts at zero, so the single reportScore expected
    // below belongs to this case. The outcome has to be set before the click that signs in.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SignInStatusName(c.outcome)) + " level " + std::to_string(c.level));
        Flow f;
        f.menuServices.signIn.outcome = c.outcome;
        f.Click("OnlineModeBtn");
        const bool online = c.outcome == SignInStatus::Success;
        EXPECT_EQ(GooglePlayGamesManager::isConnectedToGooglePlayServices, online);
        EXPECT_EQ(f.menuServices.signIn.leaderboardDisplays, online ? 1 : 0);
        f.StartLevel(c.level - 1);
        ASSERT_EQ(f.scene(), "Level" + std::to_string(c.level));
        EXPECT_EQ(f.level().fiveHundredScorePanelText->activeSelf(), !online) << "the 500-point hint";
        // 612 lies above the 500-point target, so an online play that still ended on the target
        // would show the complete panel checked below. The same number must come back in the
        // report.
        f.level().score = 612;
        f.LoseByWaiting();
        if (online) {
            ASSERT_EQ(f.services.Count("reportScore"), 1);
            bool found = false;
            // Compares the whole recorded call, so the leaderboard and the score must both match.
            // Other service calls are passed over. This stays in the online branch because the
            // offline cases have a null leaderboard.
            for (const std::string& call : f.services.Calls())
                found = found || call == std::string(R"({"op":"reportScore","leaderboard":")") + c.leaderboard +
                                             R"(","score":612})";
            EXPECT_TRUE(found);
            EXPECT_FALSE(f.level().levelCompletePanel->activeSelf()) << "the target does not end online play";
        } else {
            EXPECT_EQ(f.services.Count("reportScore"), 0);
        }
    }
}

} // namespace
