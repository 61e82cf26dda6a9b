// The fart bar: fill rate, clamping and blow-out, the warning, and hold periods.
#include "level_fixture.h"
#include "catalogue_levels.h"

namespace {

// Puts the bar at a value as if the fill animation had ended there, with the ticks running.
void SetBar(LevelController& c, float value) {
    // The two values part as soon as a tick lands: the target jumps at once and the shown bar
    // follows by animation. Setting both leaves no gap to animate.
    c.fartBar.fartProgress = value;
    c.fartBar.fartProgressBar->SetValue(value);
}

TEST(FartBar, RateGrowsByThreePerTickEveryThirtySeconds) {
    LevelFixture f(1);
    f.RunUntil(0.5);
    f.c().CancelInvoke("FillIncomingFartBar");  // keep the bar from blowing out
    EXPECT_FLOAT_EQ(f.c().fartBar.increaseBy, 15);
    // This stops on the frame at 29.983 s, the last one before the change; the next call steps a
    // single frame, to 30 s. The rate grows even though the fill ticks are cancelled.
    f.RunUntil(29.98);
    EXPECT_FLOAT_EQ(f.c().fartBar.increaseBy, 15);
    f.RunUntil(30.0);
    EXPECT_FLOAT_EQ(f.c().fartBar.increaseBy, 18);
    f.RunUntil(60.0);
    EXPECT_FLOAT_EQ(f.c().fartBar.increaseBy, 21);
}

TEST(FartBar, FillAnimationTakesPointNineSecondsAndFollowsTheTarget) {
    LevelFixture f(1);
    f.RunUntil(0.2 + 1.0 / 60);  // the first tick
    LevelController& c = f.c();
    EXPECT_FLOAT_EQ(c.fartBar.fartProgress, 15);
    EXPECT_LT(f.bar(), 1);
    f.RunFor(0.45);
    // Halfway through 0.9 s the bar is halfway to 15. The tolerance is about one frame of travel,
    // 15 / 54 = 0.28.
    EXPECT_NEAR(f.bar(), 7.5f, 0.3f);
    f.RunFor(0.46);
    EXPECT_FLOAT_EQ(f.bar(), 15);
}

TEST(FartBar, ATickPastTheMaximumClampsAndBlowsOutWhenItsAnimationEnds) {
    for (int level : CatalogueLevels()) {
        LevelFixture f(level);
        f.RunUntil(0.5);
        LevelController& c = f.c();
        const float max = c.fartBar.fartProgressBar->maxValue;
        c.CancelInvoke("FillIncomingFartBar");
        f.RunFor(1);
        SetBar(c, max - 1);
        c.InvokeRepeating("FillIncomingFartBar", &LevelController::FillIncomingFartBar, 0, 1);
        f.Frames(1);
        EXPECT_EQ(c.fartBar.fartProgress, max) << level;
        f.RunFor(0.85);
        EXPECT_FALSE(c.gameOver);
        f.RunFor(0.1);
        EXPECT_TRUE(c.gameOver) << level;
        EXPECT_TRUE(c.gameEndedAndMovePlayerUp);
        EXPECT_FALSE(c.playerAnimController->enabled);
        EXPECT_TRUE(c.gameOverPanel->activeInHierarchy());
        EXPECT_TRUE(f.log.Contains("Game Over"));
        const bool figure = LevelNumbered(level).rules.gameOverFigure;  // levels 2 and 4 of the four
        EXPECT_EQ(c.charcterWhenGameOver != nullptr && c.charcterWhenGameOver->activeSelf(), figure) << level;
        EXPECT_EQ(c.PlayerPicture()->gameObject().activeSelf(), !figure) << level;
        EXPECT_EQ(c.playerObj, figure ? &c.charcterWhenGameOver->transform() : c.PlayerPicture());
    }
}

TEST(FartBar, APushDuringTheLastAnimationPreventsTheBlowOut) {
    LevelFixture f(1);
    f.RunUntil(0.5);
    LevelController& c = f.c();
    c.CancelInvoke("FillIncomingFartBar");
    f.RunFor(1);
    SetBar(c, 299);
    c.InvokeRepeating("FillIncomingFartBar", &LevelController::FillIncomingFartBar, 0, 1);
    f.Frames(3);
    // The press comes three frames into the animation and is not released, so the button stays
    // down well past the moment of the blow-out.
    f.Down("PushBtn");
    f.RunFor(1.5);
    EXPECT_FALSE(c.gameOver);
}

struct WarningCase {
    float endsAt;
    bool holdSoundPlaying;
    bool warns;
};

TEST(FartBar, WarnsAboveTwoThirtyFiveOnlyWhileTheHoldSoundIsSilent) {
    // The limit is strict: 235 gives no warning and 235.5 does. At 280 the playing hold sound
    // suppresses it.
    const WarningCase cases[] = {{235, false, false}, {235.5f, false, true}, {280, true, false}, {299, false, true}};
    for (const WarningCase& k : cases) {
        LevelFixture f(1);
        f.RunUntil(0.5);
        LevelController& c = f.c();
        c.CancelInvoke("FillIncomingFartBar");
        f.RunFor(1);
        SetBar(c, k.endsAt);
        if (k.holdSoundPlaying) {
            c.fartBar.holdFartAudioSource->loop = true;
            c.fartBar.holdFartAudioSource->Play();
        }
        // Start and target are equal, so the bar stands still and only the check at the
        // animation's end matters.
        c.StartCoroutine(c.AnimateIncomingBar(k.endsAt, k.endsAt));
        f.RunFor(0.95);
        EXPECT_EQ(c.fartBar.aboutToBlow->activeSelf(), k.warns) << k.endsAt;
        EXPECT_EQ(c.playerAnimController->GetBool("HoldFart"), k.warns) << k.endsAt;
        EXPECT_EQ(c.fartBar.aboutToBlowAudioSource->isPlaying(), k.warns) << k.endsAt;
        if (k.warns) {
            // The sound was silent when these cases began, so the warning itself started it.
            EXPECT_TRUE(c.fartBar.holdFartAudioSource->isPlaying());
            for (auto* image : c.imagesToDisableOnHold) EXPECT_FALSE(image->enabled);
        }
        EXPECT_FALSE(c.gameOver);
    }
}

TEST(FartBar, AHoldHalvesTheBarInFiveSecondsThenFillingResumes) {
    for (int level : {1, 3}) {
        LevelFixture f(level);
        f.RunUntil(0.5);
        LevelController& c = f.c();
        c.CancelInvoke("FillIncomingFartBar");
        f.RunFor(1);
        SetBar(c, 200);
        f.Click("HoldBtn");
        EXPECT_TRUE(c.fartBar.holdFartStarted);
        EXPECT_FALSE(c.fartBar.invokeIsRepeating);
        // The target is half the value at the click. Going from 200 to 100 in 5 s is 20 a second,
        // hence 150 after 2.5 s and 102 after 4.9 s.
        EXPECT_FLOAT_EQ(c.fartBar.holdFartTargetValue, 100);
        f.RunFor(2.5);
        EXPECT_NEAR(f.bar(), 150, 1);
        f.RunFor(2.4);
        EXPECT_NEAR(f.bar(), 102, 0.5f);
        EXPECT_FALSE(c.fartBar.invokeIsRepeating) << "no filling during the hold period";
        f.RunFor(0.15);
        EXPECT_TRUE(c.fartBar.invokeIsRepeating) << "filling resumes after 5 s";
        EXPECT_NEAR(f.bar(), 100, 2) << "from where the hold left the bar";
        EXPECT_FALSE(c.playerAnimController->GetBool("HoldFart"));
        // On level 3 the flag stays set after filling has resumed, so it does not tell whether a
        // hold is still running.
        EXPECT_EQ(c.fartBar.holdFartStarted, level == 3) << "only levels 1-2 clear the hold at its end";
        EXPECT_FALSE(c.fartBar.holdFartAudioSource->isPlaying());
    }
}

TEST(FartBar, AHoldAtZeroKeepsTheBarAtZero) {
    LevelFixture f(2);
    f.RunUntil(0.21);  // filling has started but the first tick has not landed yet
    LevelController& c = f.c();
    c.CancelInvoke("FillIncomingFartBar");
    SetBar(c, 0);
    f.Click("HoldBtn");
    // Still inside the 5 s hold, so no resumed filling can move the bar.
    f.RunFor(4.9);
    EXPECT_EQ(f.bar(), 0);
    EXPECT_TRUE(c.fartBar.holdFartStarted);
}

TEST(FartBar, LevelOneHidesItsImagesDuringAHoldAndShowsThemAfter) {
    LevelFixture f(1);
    f.RunUntil(1);
    LevelController& c = f.c();
    // An empty list would let both loops below pass without checking an image.
    ASSERT_FALSE(c.imagesToDisableOnHold.empty());
    f.Click("HoldBtn");
    for (auto* image : c.imagesToDisableOnHold) EXPECT_FALSE(image->enabled);
    f.RunFor(5.1);
    for (auto* image : c.imagesToDisableOnHold) EXPECT_TRUE(image->enabled);
}

// The start-up's filling and a hold clicked before it would both write the bar: the hold
// holds, and its own end starts the filling.
TEST(FartBar, AHoldClickedBeforeTheFillingStartsHoldsForItsFiveSeconds) {
    for (int level : {1, 3}) {
        LevelFixture f(level);
        LevelController& c = f.c();
        f.Frames(2);
        ASSERT_LT(f.now(), 0.2);
        f.Click("HoldBtn");
        const double clicked = f.now();
        while (f.now() < clicked + 4.9) {
            f.Frames(1);
            ASSERT_EQ(f.bar(), 0) << level << " at " << f.now();
            ASSERT_EQ(c.fartBar.fartProgress, 0) << level << " at " << f.now();
        }
        EXPECT_FALSE(c.IsInvoking("FillIncomingFartBar")) << level;
        f.RunUntil(clicked + 5.1);
        EXPECT_TRUE(c.IsInvoking("FillIncomingFartBar")) << level << ": filling starts at the hold's end";
        f.RunFor(1);
        EXPECT_GT(f.bar(), 0) << level;
    }
}

} // namespace
