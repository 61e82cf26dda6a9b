// Game over, whatever ends the play: the panel with its two ways out, the hidden controls,
// the freeze of Reset, one leaderboard report (signed in) and one advert (levels 1 and 2).
#include "../scoring/play_fixture.h"

#include <algorithm>

#include "scenes/scenes.h"
#include "services/google_play_games_manager.h"

namespace {

// CaseName uses these values as positions in its list of names, so the two must keep the same
// order.
enum class Ending { Busted, WaitressBusted, BlowOut, RawFood };

// Shows food until it comes raw, through the food cycle itself.
void ShowRawFood(PlayFixture& f) {
    LevelController& c = f.c();
    // Each pass drops the cycle before it and draws again, at most 50 times. The level must be one
    // that serves raw food, so level 1 cannot be used.
    for (int i = 0; i < 50 && !c.rawFoodObj->activeSelf(); ++i) {
        f.NoDistractions();
        c.StartCoroutine("ShowFood", c.ShowFood());
    }
    ASSERT_TRUE(c.rawFoodObj->activeSelf());
}

// Each ending is brought about through play, not by calling GameOver, so the path that leads to it
// is tested as well.
void End(PlayFixture& f, Ending ending) {
    LevelController& c = f.c();
    switch (ending) {
    case Ending::Busted:
        c.customerIndex = 0;
        c.customerWatching = true;
        f.Down("PushBtn");
        // Two seconds are more than the longest required time, 1.5 s, so the bust has happened by
        // the end of the run.
        f.RunFor(2);
        break;
    case Ending::WaitressBusted:
        c.waitress.waitressWatching = true;
        f.Down("PushBtn");
        f.RunFor(2);
        break;
    case Ending::BlowOut:
        // One below the maximum, so the next filling within the 1.2 s run overflows the bar.
        f.SetBar(c.fartBar.fartProgressBar->maxValue - 1);
        c.ScheduleFilling();
        f.RunFor(1.2);
        break;
    case Ending::RawFood:
        ShowRawFood(f);
        f.Click("FoodBtn");
        break;
    }
    ASSERT_TRUE(c.gameOver);
}

struct EndCase {
    int level;
    Ending ending;
    bool signedIn;
    // Null where the player is not signed in: the test then expects no report and does not read
    // it.
    const char* leaderboard;
    bool advert;
};

// Builds names such as Level2RawFoodSignedIn, in letters and digits only, as the test library
// requires.
std::string CaseName(const ::testing::TestParamInfo<EndCase>& info) {
    static const char* const names[] = {"Busted", "WaitressBusted", "BlowOut", "RawFood"};
    return "Level" + std::to_string(info.param.level) + names[static_cast<int>(info.param.ending)] +
           (info.param.signedIn ? "SignedIn" : "");
}

class GameOverCase : public ::testing::TestWithParam<EndCase> {};

TEST_P(GameOverCase, ShowsThePanelHidesTheControlsAndReportsOnce) {
    const EndCase& k = GetParam();
    PlayFixture f(k.level, 1, k.signedIn);
    scenes::LeaveMenuServicesBehind(f.engine);  // as a level reached from the menu
    f.Still();
    LevelController& c = f.c();
    // A score that can be recognised in the report. The push that gets busted adds nothing to it,
    // so exactly 120 must arrive.
    c.score = 120;
    End(f, k.ending);
    EXPECT_TRUE(c.gameOverPanel->activeSelf());
    for (engine::GameObject* hidden : {&c.pushBtn->gameObject(), &c.holdBtn->gameObject(), c.pauseBtn,
                                       &c.scoreText->transform().parent()->gameObject(), c.foodObjBtn})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    EXPECT_FALSE(c.IsInvoking("FillIncomingFartBar"));
    EXPECT_FALSE(c.IsInvoking("IncreseFartRateByTIme"));
    EXPECT_EQ(f.log.Count("Game Over"), 1);

    // Leaves time for the report and the advert to go out. The second GameOver that follows must
    // then change nothing: one log line, one report, one advert.
    f.RunFor(3);
    // Whatever else is still running of the ending, the play was lost once.
    c.GameOver();
    EXPECT_EQ(f.log.Count("Game Over"), 1);
    ASSERT_NE(c.gameOverPanel->Find("PlayAgainBtn"), nullptr);
    ASSERT_NE(c.gameOverPanel->Find("PlayAgainBtn")->GetComponent<engine::Button>(), nullptr);
    // A second listener would mean the panel had been wired twice, and one click would then ask
    // for two restarts.
    EXPECT_EQ(c.gameOverPanel->Find("PlayAgainBtn")->GetComponent<engine::Button>()->ListenerCount(), 1);
    if (k.signedIn) {
        ASSERT_EQ(f.services.Count("reportScore"), 1);
        const std::vector<std::string> calls = f.services.Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            std::string(R"({"op":"reportScore","leaderboard":")") + k.leaderboard + R"(","score":120})"),
                  calls.end());
    } else {
        EXPECT_EQ(f.services.Count("reportScore"), 0);
    }
    // The advert depends on the level alone: it shows in levels 1 and 2, signed in or not.
    EXPECT_EQ(f.services.Count("showInterstitial"), k.advert ? 1 : 0);

    f.Click("PlayAgainBtn");
    // The controller is fetched anew through the fixture, because c refers to the one of the play
    // that has just been replaced.
    EXPECT_EQ(f.c().score, 0) << "a fresh play";
    EXPECT_FALSE(f.c().gameOver);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, k.level);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GameOverCase,
    ::testing::Values(EndCase{1, Ending::Busted, true, GPGSIds::leaderboard_eating_out, true},
                      EndCase{1, Ending::WaitressBusted, false, nullptr, true},
                      EndCase{1, Ending::BlowOut, true, GPGSIds::leaderboard_eating_out, true},
                      EndCase{2, Ending::WaitressBusted, true, GPGSIds::leaderboard_the_pools, true},
                      EndCase{2, Ending::RawFood, true, GPGSIds::leaderboard_the_pools, true},
                      EndCase{3, Ending::Busted, true, GPGSIds::leaderboard_the_zoo, false},
                      EndCase{3, Ending::RawFood, false, nullptr, false},
                      EndCase{4, Ending::Busted, true, GPGSIds::leaderboard_the_job, false},
                      EndCase{4, Ending::BlowOut, true, GPGSIds::leaderboard_the_job, false}),
    CaseName);

TEST(GameOverReset, TheBarFadesOutAndLevelFoursToiletCharacterFallsSilent) {
    PlayFixture f(4);
    f.Still();
    LevelController& c = f.c();
    c.toiletCharIndex = 1;
    // Puts a toilet character in the middle of its act, with sound playing and both animation
    // flags set, so the end of the play has something to silence.
    c.toiletCharsAudioSource[1]->Play();
    c.toiletCharAnims[1]->SetBool("DoAnticipation", true);
    c.toiletCharAnims[1]->SetBool("DoFart", true);
    End(f, Ending::Busted);
    EXPECT_TRUE(c.toiletCharsAudioSource[1]->isPaused());
    EXPECT_FALSE(c.toiletCharAnims[1]->GetBool("DoAnticipation"));
    EXPECT_FALSE(c.toiletCharAnims[1]->GetBool("DoFart"));
    // The bust comes about 1.5 s into the 2 s that End runs, so the fade is under way here and has
    // to reach 0 within another 0.3 s.
    EXPECT_LT(c.fartBar.pressureBar->alpha, 1);
    f.RunFor(0.3);
    EXPECT_EQ(c.fartBar.pressureBar->alpha, 0);
}

TEST(GameOverPanel, BackToMenuLeavesAfterTheFade) {
    PlayFixture f(2);
    f.Still();
    End(f, Ending::BlowOut);
    f.Click("BackToMainMenuBtn");
    EXPECT_EQ(f.c().fadeInOutAnim->TriggerCount("Start"), 1);
    // The menu loads about a second after the click: at 0.9 s level 2 is still active, at 1.1 s
    // the menu, build index 0, has replaced it.
    f.RunFor(0.9);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 2);
    f.RunFor(0.2);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 0);
}

} // namespace
