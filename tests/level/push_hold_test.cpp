// Push and Hold through the buttons, as the player meets them.
#include "level_fixture.h"
#include "catalogue_levels.h"

namespace {

// Drives a level through its Push and Hold buttons and compares the bar, the sound clips, the
// animator flags and the fill schedule with what each press should leave. The helper below gives a
// test a known bar: it cancels the repeating fill, waits a second, and only then writes the value,
// because a fill animation still running could move the bar off it. The progress number and the
// drawn bar are separate, so both are written. Tests then press, let frames pass and release,
// reading state between the steps, so the order and length of the waits matter.
void StopFilling(LevelFixture& f, float bar) {
    f.Quiet();
    LevelController& c = f.c();
    c.CancelInvoke("FillIncomingFartBar");
    f.RunFor(1);  // let the running fill animation end
    c.fartBar.fartProgress = bar;
    c.fartBar.fartProgressBar->SetValue(bar);
}

TEST(Push, ATapOfPointTwoSecondsOrLessIsSilentDrainsNothingButRefills) {
    LevelFixture f(1);
    f.RunUntil(1);
    LevelController& c = f.c();
    StopFilling(f, 100);
    f.Down("PushBtn");
    EXPECT_TRUE(c.playerFarting);
    // The flag has to be off from the press onwards, so that finding it on after the release
    // proves that the release set it.
    EXPECT_FALSE(c.fartBar.invokeIsRepeating);
    // 100 frames make about 1.7 s, so 9 frames are about 0.15 s: still under the 0.2 s at which a
    // press becomes a fart.
    f.Frames(9);
    f.Up("PushBtn");
    EXPECT_FALSE(c.playerFarting);
    EXPECT_FALSE(c.fartAudioSource->isPlaying());
    EXPECT_FALSE(c.fartParticles->isPlaying());
    EXPECT_FALSE(c.playerAnimController->GetBool("IsFarting"));
    EXPECT_FLOAT_EQ(c.fartBar.fartProgress, 100);
    // The new schedule does not show at the release itself, only once a frame has run.
    f.Frames(1);
    EXPECT_TRUE(c.fartBar.invokeIsRepeating) << "the release reschedules the filling";
}

struct DrainCase {
    int level;
    // Whether the medium clip is heard on the way to the huge one; level 1 goes there without it.
    bool passesMedium;
};

class LongPush : public ::testing::TestWithParam<DrainCase> {};

TEST_P(LongPush, ThreeAndAHalfSecondsDrainOneHundredTwentyFiveAndGrowTheSound) {
    const DrainCase& k = GetParam();
    LevelFixture f(k.level);
    f.RunUntil(1);
    LevelController& c = f.c();
    // 200 leaves room for the whole drain of 125, so the bar ends at 75 and the stop at empty
    // plays no part.
    StopFilling(f, 200);
    f.Down("PushBtn");
    const double pushed = f.now();
    f.RunUntil(pushed + 0.25);
    EXPECT_TRUE(c.playerAnimController->GetBool("IsFarting"));
    EXPECT_FLOAT_EQ(c.fartBar.fartProgress, 185) << "the first drain comes as the fart starts";
    // Level 2 shows its bubble object where the other levels play particles.
    if (k.level == 2)
        EXPECT_TRUE(c.fartBubbleAnim->activeSelf());
    else
        EXPECT_TRUE(c.fartParticles->isPlaying());
    // The medium clip has already been replaced when the push reaches 3.5 s, so it is looked for
    // in every frame rather than at the end.
    bool sawMedium = false;
    while (f.now() < pushed + 3.5) {
        f.Frames(1);
        sawMedium = sawMedium || c.fartAudioSource->clip == c.mediumFartAudio;
    }
    EXPECT_EQ(sawMedium, k.passesMedium);
    EXPECT_EQ(c.fartAudioSource->clip, c.hugeFartAudio);
    EXPECT_FLOAT_EQ(c.fartBar.fartProgress, 200 - 125);
    EXPECT_EQ(c.fartGasParticles->rateOverTime, 140);
    f.Up("PushBtn");
    // Paused, not stopped: the source keeps its clip and position, which the level 2 test below
    // relies on.
    EXPECT_TRUE(c.fartAudioSource->isPaused());
}

INSTANTIATE_TEST_SUITE_P(Levels, LongPush,
                         ::testing::Values(DrainCase{1, false}, DrainCase{2, true}, DrainCase{3, true}, DrainCase{4, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(Push, LevelTwoResumesTheMediumClipWhereItWasPaused) {
    LevelFixture f(2);
    f.RunUntil(1);
    LevelController& c = f.c();
    StopFilling(f, 250);
    f.Down("PushBtn");
    f.RunFor(2.5);
    f.Up("PushBtn");
    ASSERT_EQ(c.fartAudioSource->clip, c.mediumFartAudio);
    // Read between the release and the next press, while the position stands still.
    const float paused = c.fartAudioSource->time();
    EXPECT_GT(paused, 0);
    f.Down("PushBtn");
    // 0.3 s passes the 0.2 s threshold, so the fart is sounding again. Started from zero, the clip
    // would be only about 0.1 s in.
    f.RunFor(0.3);
    EXPECT_EQ(c.fartAudioSource->clip, c.mediumFartAudio);
    EXPECT_TRUE(c.fartAudioSource->isPlaying());
    EXPECT_GT(c.fartAudioSource->time(), paused);
}

// After a huge fart the level sets the default clip back: the next push is the default fart
// from its start, not the huge one resumed where it stopped.
TEST(Push, AfterAHugeFartTheNextPushPlaysTheDefaultClipFromItsStart) {
    for (int level : CatalogueLevels()) {
        SCOPED_TRACE(level);
        LevelFixture f(level);
        f.RunUntil(1);
        LevelController& c = f.c();
        StopFilling(f, 250);
        f.Down("PushBtn");
        f.RunFor(3.6);
        f.Up("PushBtn");
        ASSERT_EQ(c.fartAudioSource->clip, c.hugeFartAudio);
        // Kept to tell a new start from the old playback carried on, which the clip and the
        // playing flag alone would not show.
        const uint32_t huge = c.fartAudioSource->playSerial();
        f.Down("PushBtn");
        f.RunFor(0.5);
        EXPECT_EQ(c.fartAudioSource->clip, c.defaultFartAudioClip);
        EXPECT_TRUE(c.fartAudioSource->isPlaying());
        EXPECT_NE(c.fartAudioSource->playSerial(), huge) << "a player of the state must start the new clip";
        // The press lasts 0.5 s and the fart begins 0.2 s into it, so a clip from its start stands
        // near 0.3 s.
        EXPECT_LT(c.fartAudioSource->time(), 0.4f) << "the default clip from its start";
    }
}

TEST(Push, LevelsOneAndThreeLiftALegForOneSecond) {
    for (int level : CatalogueLevels()) {
        LevelFixture f(level);
        f.RunUntil(1);
        LevelController& c = f.c();
        auto* image = c.PlayerPicture()->gameObject().GetComponent<engine::Image>();
        const std::string before = image->sprite;
        f.Down("PushBtn");
        const bool lifts = LevelNumbered(level).rules.liftsLeg;  // levels 1 and 3 of the four
        // Compared with the rule in both directions: levels that lift no leg must keep their
        // animator on and show neither leg sprite. The animator is off while a leg is up, and the
        // check after 1.05 s sees it back on.
        EXPECT_EQ(!c.playerAnimController->enabled, lifts) << level;
        EXPECT_EQ(image->sprite == c.fartSprites[0] || image->sprite == c.fartSprites[1], lifts) << level;
        f.RunFor(1.05);
        EXPECT_TRUE(c.playerAnimController->enabled) << level;
        (void)before;
    }
}

TEST(Push, DuringAHoldPeriodTakesTheHoldsTargetAtOnce) {
    LevelFixture f(1);
    f.RunUntil(1);
    LevelController& c = f.c();
    StopFilling(f, 200);
    f.Click("HoldBtn");
    f.RunFor(1);
    // After one second the hold is still draining gradually from 200, well above its target of
    // 100; the press below jumps straight there.
    EXPECT_GT(f.bar(), 150);
    f.Down("PushBtn");
    EXPECT_FLOAT_EQ(c.fartBar.fartProgress, 100);
    EXPECT_FLOAT_EQ(f.bar(), 100);
    EXPECT_FALSE(c.fartBar.holdFartStarted);
    // Push stays down for these five seconds, so the end of the hold period falls inside the push
    // and must not start the filling.
    f.RunFor(5);
    EXPECT_FALSE(c.fartBar.invokeIsRepeating) << "the hold period ended without refilling";
}

TEST(Push, InLevelsThreeAndFourTheFirstPushAfterAFinishedHoldTakesItsTarget) {
    for (int level : {3, 4}) {
        LevelFixture f(level);
        f.RunUntil(1);
        LevelController& c = f.c();
        StopFilling(f, 200);
        f.Click("HoldBtn");
        f.RunFor(5.2);
        // Filling may have resumed after the hold, so it is cancelled and its animation given a
        // second to end before 180 is written.
        c.CancelInvoke("FillIncomingFartBar");
        f.RunFor(1);
        c.fartBar.fartProgress = 180;
        c.fartBar.fartProgressBar->SetValue(180);
        f.Down("PushBtn");
        // The target dates from the hold that began at 200: the push sets 100 whatever the bar has
        // reached since, here 180.
        EXPECT_FLOAT_EQ(c.fartBar.fartProgress, 100) << level;
    }
}

TEST(Hold, DoesNothingInTheFirstPointTwoSecondsOrOnAnEmptyBar) {
    LevelFixture f(1);
    LevelController& c = f.c();
    // A bar of 50 leaves the early moment as the only reason for Hold to do nothing. Later the
    // time is past 0.2 s and the bar is 0, so only the empty bar can be the reason.
    c.fartBar.fartProgress = 50;
    f.Down("HoldBtn");
    EXPECT_FALSE(c.playerAnimController->GetBool("HoldFart")) << "the first 0.2 s";
    EXPECT_FALSE(c.fartBar.holdFartAudioSource->isPlaying());
    f.Up("HoldBtn");
    f.RunUntil(0.21);
    c.fartBar.fartProgress = 0;
    f.Down("HoldBtn");
    EXPECT_FALSE(c.playerAnimController->GetBool("HoldFart")) << "an empty bar";
}

TEST(Hold, DownShowsTheStrainUpHidesItAndTheClickStartsTheHoldPeriod) {
    LevelFixture f(1);
    f.RunUntil(2);
    LevelController& c = f.c();
    f.Down("HoldBtn");
    EXPECT_TRUE(c.playerAnimController->GetBool("HoldFart"));
    EXPECT_TRUE(c.fartBar.holdFartAudioSource->isPlaying());
    f.Up("HoldBtn");
    EXPECT_FALSE(c.playerAnimController->GetBool("HoldFart"));
    EXPECT_TRUE(c.fartBar.holdFartAudioSource->isPaused());
    // Down and up without a click start no hold period, so its timer stays hidden.
    EXPECT_FALSE(c.fartBar.fartProgressTimerText->gameObject().activeSelf());
    f.Click("HoldBtn");
    EXPECT_TRUE(c.playerAnimController->GetBool("HoldFart"));
    EXPECT_TRUE(c.fartBar.holdFartStarted);
}

TEST(Hold, ClickingHoldDuringAPushEndsThePushFirst) {
    LevelFixture f(3);
    f.RunUntil(1);
    LevelController& c = f.c();
    f.Down("PushBtn");
    f.RunFor(1);
    // A second finger presses Hold: down, up, click.
    f.Click("HoldBtn");
    EXPECT_FALSE(c.playerFarting);
    EXPECT_TRUE(c.fartBar.holdFartStarted);
    // Ending a push normally reschedules the filling, but here the hold has begun and must keep it
    // off.
    EXPECT_FALSE(c.fartBar.invokeIsRepeating);
}

TEST(Push, AReleaseWithoutAPushInProgressChangesNothing) {
    LevelFixture f(1);
    f.RunUntil(3);
    LevelController& c = f.c();
    f.Down("PushBtn");
    f.RunFor(0.5);
    f.Up("PushBtn");
    f.Up("PushBtn");  // a second release: Push is still the selected object
    f.RunFor(3);
    // One fill schedule only: the bar gains 15 a second, not 30.
    const float before = c.fartBar.fartProgress;
    // Two seconds at 15 a second give 30; a second schedule left by the extra release would give
    // 60.
    f.RunFor(2);
    EXPECT_FLOAT_EQ(c.fartBar.fartProgress - before, 30);
}

} // namespace
