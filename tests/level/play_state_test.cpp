// The play's state: what it says of the play (its phase, whether time stands, whether the
// player may pause) agrees with what it owns (the time scale, the controls' interactivity)
// through a play's pauses, tutorials, specials and end.
#include "../scoring/play_fixture.h"

namespace {

using Phase = PlayState::Phase;
using Freeze = PlayState::Freeze;

// What the state says and what the engine and the controls show.
void ExpectState(PlayFixture& f, Phase phase, Freeze freeze, bool controls, const char* when) {
    LevelController& c = f.c();
    EXPECT_EQ(c.play.phase(), phase) << when;
    EXPECT_EQ(c.play.freeze(), freeze) << when;
    EXPECT_EQ(engine::Time::timeScale(), freeze == Freeze::None ? 1 : 0) << when;
    EXPECT_EQ(c.CanPause(), freeze == Freeze::None) << when << ": the window asks this before pausing";
    EXPECT_EQ(c.pushBtn->interactable, controls) << when;
    EXPECT_EQ(c.holdBtn->interactable, controls) << when;
}

TEST(PlayState, APauseInsideAnUltraFartKeepsTheControlsResting) {
    PlayFixture f(3);
    f.Still();
    LevelController& c = f.c();
    ExpectState(f, Phase::Playing, Freeze::None, true, "playing");
    f.Click("PauseBtn");
    ExpectState(f, Phase::Playing, Freeze::Paused, true, "paused");
    c.ResumeGame();
    f.TapGoodFood();
    ExpectState(f, Phase::UltraFart, Freeze::None, false, "ultra fart");
    c.PauseGame();
    ExpectState(f, Phase::UltraFart, Freeze::Paused, false, "paused in the ultra fart");
    f.RunFor(10);
    EXPECT_TRUE(c.ultrafartStarted) << "time stands";
    c.ResumeGame();
    ExpectState(f, Phase::UltraFart, Freeze::None, false, "resumed in the ultra fart");
    f.RunFor(5.2);
    ExpectState(f, Phase::Playing, Freeze::None, true, "handed back");
}

TEST(PlayState, ATutorialHoldsTimeUntilThePlayerActs) {
    PlayFixture f(1, 1, false, /*tutorialsSeen=*/false);
    f.Still();
    LevelController& c = f.c();
    c.StartCoroutine("ShowFood", c.ShowFood());
    f.Frames(1);
    ExpectState(f, Phase::Playing, Freeze::Tutorial, true, "food tutorial");
    f.Click("FoodBtn");
    ExpectState(f, Phase::UltraFart, Freeze::None, false, "the tap starts the ultra fart");
}

// A tap on Pause in the very frame the food's tutorial begins: the pause and the tutorial each
// hold time until their own end. The food, still tappable, ends the tutorial and starts the
// ultra fart, which waits under the pause panel until Resume; or Resume first, and the
// tutorial waits for its tap.
TEST(PlayState, APauseAndATutorialEachHoldTimeUntilTheirOwnEnd) {
    for (const bool resumeFirst : {false, true}) {
        SCOPED_TRACE(resumeFirst ? "resume first" : "food first");
        PlayFixture f(1, 1, false, /*tutorialsSeen=*/false);
        f.Still();
        LevelController& c = f.c();
        f.Click("PauseBtn");
        c.StartCoroutine("ShowFood", c.ShowFood());
        f.Frames(1);
        ExpectState(f, Phase::Playing, Freeze::Paused, true, "paused as the tutorial begins");
        if (resumeFirst) {
            f.Click("ResumeBtn");
            ExpectState(f, Phase::Playing, Freeze::Tutorial, true, "resumed: the tutorial still waits for its tap");
            f.RunFor(3);
            EXPECT_TRUE(c.foodObjBlocker->activeSelf()) << "the tutorial's overlay waits";
            f.Click("FoodBtn");
            ExpectState(f, Phase::UltraFart, Freeze::None, false, "the tap ends it");
        } else {
            f.Click("FoodBtn");
            ExpectState(f, Phase::UltraFart, Freeze::Paused, false, "the tap ends the tutorial; the pause holds");
            f.RunFor(10);
            EXPECT_TRUE(c.ultrafartStarted) << "the ultra fart waits under the pause panel";
            f.Click("ResumeBtn");
            ExpectState(f, Phase::UltraFart, Freeze::None, false, "resumed");
        }
    }
}

TEST(PlayState, TheEndKeepsWhatItFindsAndLeavingLetsTimeRun) {
    PlayFixture f(4);
    f.Still();
    LevelController& c = f.c();
    c.PauseGame();  // in the very frame of the end
    c.GameOver();
    ExpectState(f, Phase::Over, Freeze::Paused, true, "over while paused");
    c.GoBackToMainMenu();
    ExpectState(f, Phase::Leaving, Freeze::None, false, "leaving for the menu");
    c.PauseGame();  // a second thumb during the fade
    f.RunFor(1.5);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 4) << "the paused fade waits";
    c.ResumeGame();
    f.RunFor(1.5);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the level's end lets time run for the next scene";
}

} // namespace
