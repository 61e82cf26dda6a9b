// The frame update: busted meters, the waitress's walk and watch, the bird, the end-of-play
// move. Watch cycles are taken out of the way so a test decides who looks.
#include "level_fixture.h"

namespace {

void Quiet(LevelFixture& f) { f.Quiet(); }

// A row names its watcher twice: by index, to choose who looks, and by timer name, to read how
// long that onlooker has seen the farting.
struct BustCase {
    int level;
    int index;  // customerIndex; -1 for the supervisor
    const char* timer;  // the field name of the watcher's timer
    float seconds;
};

// Empty on purpose: it only ties the parameter type to the suite name that TEST_P and
// INSTANTIATE_TEST_SUITE_P share.
class Bust : public ::testing::TestWithParam<BustCase> {};

TEST_P(Bust, FarttingInSightForTheRequiredTimeBustsOnce) {
    const BustCase& k = GetParam();
    LevelFixture f(k.level);
    Quiet(f);
    LevelController& c = f.c();
    c.customerWatching = true;
    // The supervisor is not chosen by index, so customerIndex is left as it is for level 4.
    if (k.index >= 0) c.customerIndex = k.index;
    f.Down("PushBtn");
    const double pushed = f.now() - LevelFixture::kDt;  // the press landed in that frame's input step
    EXPECT_TRUE(c.customerCheck) << "detection starts with the first frame in sight";
    // For a required 1.5 s this looks at 1.48 s, when play must still go on, and then at 1.501 s,
    // when it must be over.
    f.RunUntil(pushed + k.seconds - 0.02);
    EXPECT_FALSE(c.gameOver);
    f.RunUntil(pushed + k.seconds + 0.001);
    EXPECT_TRUE(c.gameOver);
    EXPECT_NEAR(c.OnlookerNamed(k.timer)->watchTimer, k.seconds, 0.02);
    EXPECT_EQ(f.log.Count("Game Over"), 1);
    // The button is still held and the watcher still looks, yet two more seconds add no second
    // loss to the log.
    f.RunFor(2);
    EXPECT_EQ(f.log.Count("Game Over"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Onlookers, Bust,
    ::testing::Values(BustCase{1, 0, "pointerDownTimerLeftCharacter", 1.5f},
                      BustCase{2, 1, "pointerDownTimerRightCharacter", 1.5f},
                      BustCase{3, 0, "pointerDownTimerLeftCharacter", 1.2f},
                      BustCase{3, 1, "pointerDownTimerRightCharacter", 1.2f},
                      BustCase{3, 2, "pointerDownTimerMiddle1Character", 1.2f},
                      BustCase{3, 3, "pointerDownTimerMiddle2Character", 1.2f},
                      BustCase{4, -1, "pointerDownTimerLeftCharacter", 1.5f}),
    [](const auto& info) {
        // A test name may hold only letters, digits and underscores, so the index is raised by
        // one: -1 would bring in a minus sign, but becomes Level4Onlooker0.
        return "Level" + std::to_string(info.param.level) + "Onlooker" + std::to_string(info.param.index + 1);
    });

TEST(Meters, ShortPushesAddUpAndTheMeterShowsTheFraction) {
    LevelFixture f(1);
    Quiet(f);
    LevelController& c = f.c();
    c.customerWatching = true;
    c.customerIndex = 0;
    f.Down("PushBtn");
    f.RunFor(0.8);
    f.Up("PushBtn");
    // 0.8 s of the required 1.5 s fills about 0.53 of the meter.
    EXPECT_NEAR(c.OnlookerNamed("leftPersonSlider")->meter->value(), 0.8f / 1.5f, 0.02f);
    EXPECT_FALSE(c.gameOver);
    // The second between the pushes must not drain the timer. 0.8 + 0.8 = 1.6 s passes 1.5 s only
    // if the first push still counts in full.
    f.RunFor(1);
    f.Down("PushBtn");
    f.RunFor(0.8);
    EXPECT_TRUE(c.gameOver) << "the second push of 0.8 s completes 1.5 s";
    EXPECT_EQ(c.OnlookerNamed("leftPersonSlider")->meter->value(), 1);
}

TEST(Meters, CustomerAndWaitressFillIndependently) {
    LevelFixture f(2);
    Quiet(f);
    LevelController& c = f.c();
    c.customerWatching = true;
    // Index 1 is the right customer. The waitress has a flag and a timer of her own, so one push
    // feeds both timers at the same rate while the left customer's stays at 0.
    c.customerIndex = 1;
    c.waitress.waitressWatching = true;
    f.Down("PushBtn");
    EXPECT_TRUE(c.waitress.waitressCheck);
    EXPECT_TRUE(c.customerCheck);
    f.RunFor(1);
    EXPECT_NEAR(c.OnlookerNamed("pointerDownTimerRightCharacter")->watchTimer, 1, 0.02);
    EXPECT_NEAR(c.OnlookerNamed("pointerDownTimerMiddleCharacter")->watchTimer, 1, 0.02);
    EXPECT_EQ(c.OnlookerNamed("pointerDownTimerLeftCharacter")->watchTimer, 0);
    EXPECT_TRUE(c.OnlookerNamed("middlePersonSlider")->meter->gameObject().activeSelf()) << "her meter shows while she watches";
}

TEST(Meters, AnIndexOutsideTheLevelFillsNoMeter) {
    LevelFixture f(1);
    Quiet(f);
    LevelController& c = f.c();
    c.customerWatching = true;
    // Level 1's customers have the indices 0 and 1, so 2 matches neither. The push then lasts 3 s,
    // twice the time that would bust it if either of them were looking.
    c.customerIndex = 2;
    f.Down("PushBtn");
    f.RunFor(3);
    EXPECT_FALSE(c.gameOver);
    EXPECT_EQ(c.onlookers[0].watchTimer + c.onlookers[1].watchTimer, 0);
    EXPECT_TRUE(c.customerCheck) << "the detection still starts";
}

TEST(Meters, NothingFillsWhilePaused) {
    LevelFixture f(4);
    Quiet(f);
    LevelController& c = f.c();
    c.customerWatching = true;
    f.Down("PushBtn");
    // Time stops after the press has had its first frame, so the timer may hold that one frame,
    // under 0.02 s, but nothing of the 5 s that follow.
    f.engine.timeScale = 0;
    f.RunFor(5);
    EXPECT_LT(c.OnlookerNamed("pointerDownTimerLeftCharacter")->watchTimer, 0.02f);
    EXPECT_FALSE(c.gameOver);
}

TEST(Waitress, StopsExactlyOnTheSeatAndWatchesWhenItIsThePlayers) {
    LevelFixture f(1);
    Quiet(f);
    LevelController& c = f.c();
    // characters[2] is the player's seat. With it as the target, her arrival must switch on the
    // watching, the waiting pose and her meter.
    c.waitress.targetPos = c.characters[2]->localPosition;
    c.SetupWaitress();
    // At most 1800 frames, 30 s of play, so a walk that never ends fails the next check and does
    // not hang the run.
    for (int i = 0; i < 60 * 30 && c.waitress.moveWaitress; ++i) f.Frames(1);
    EXPECT_FALSE(c.waitress.moveWaitress);
    // Compared exactly, since she is placed on the seat when she arrives and does not stop a
    // fraction of a step away.
    EXPECT_EQ(c.waitress.waitressObj->localPosition, c.characters[2]->localPosition);
    EXPECT_TRUE(c.waitress.waitressWatching);
    EXPECT_TRUE(c.OnlookerNamed("waitressAnimController")->animator->GetBool("Wait"));
    EXPECT_TRUE(c.OnlookerNamed("middlePersonSlider")->meter->gameObject().activeSelf());
    // Her next walk is already waiting its delay, and only once.
    EXPECT_EQ(f.engine.scheduler().CountRunning(&c, "StartMoveWithDelay"), 1);
}

TEST(Waitress, WatchesFromTwentyPastTheOuterCustomerUntilShePassesThePlayer) {
    LevelFixture f(1);
    Quiet(f);
    LevelController& c = f.c();
    const float left = c.characters[1]->localPosition.x;
    const float seat = c.characters[2]->localPosition.x;
    const float right = c.characters[3]->localPosition.x;
    // The walk runs from 100 units left of the left customer to 100 units right of the right one,
    // so it crosses both the point where watching starts and the one where it ends.
    c.waitress.waitressObj->localPosition.x = left - 100;
    c.waitress.targetPos = c.waitress.waitressObj->localPosition;
    c.waitress.targetPos.x = right + 100;
    c.waitress.wasAtExtremePos = true;
    c.SetupWaitress();
    ASSERT_TRUE(c.waitress.movingRight);
    float startedAt = 0, stoppedAt = 0;
    bool was = false;
    // Her flag is read after each frame and compared with the frame before, so each change is
    // noted with the place where it was first seen. That place can lie a step beyond the exact
    // point, hence the tolerance of 2 units below.
    for (int i = 0; i < 60 * 30 && c.waitress.moveWaitress; ++i) {
        f.Frames(1);
        if (c.waitress.waitressWatching && !was) startedAt = c.waitress.waitressObj->localPosition.x;
        if (!c.waitress.waitressWatching && was) stoppedAt = c.waitress.waitressObj->localPosition.x;
        was = c.waitress.waitressWatching;
    }
    EXPECT_NEAR(startedAt, left + 20, 2);
    EXPECT_NEAR(stoppedAt, seat, 2);
    EXPECT_FALSE(c.OnlookerNamed("middlePersonSlider")->meter->gameObject().activeSelf()) << "she stopped at another seat";
}

TEST(Bird, FliesAtItsSpeedAndReturnsToItsPlaceWhenItArrives) {
    for (int level : {3, 4}) {
        LevelFixture f(level);
        Quiet(f);
        LevelController& c = f.c();
        // The flight is set up by hand, without ShowBird, so the direction is known and no
        // tutorial or chance plays a part.
        c.bird.targetPosToMoveObj = c.rules().birdTargetPos;
        c.bird.startMove = true;
        c.bird.birdFlapAudioSource->Play();
        const float speed = level == 3 ? 830 : 750;
        const engine::Vector3 from = c.bird.objectToMove->transform().localPosition;
        // Sixty frames are one second, so the distance covered equals the speed in units per
        // second.
        f.Frames(60);
        EXPECT_NEAR(engine::Vector3::Distance(from, c.bird.objectToMove->transform().localPosition), speed, 1) << level;
        f.RunFor(3);
        EXPECT_FALSE(c.bird.startMove);
        EXPECT_EQ(c.bird.objectToMove->transform().localPosition, c.rules().birdDefaultPos);
        EXPECT_FALSE(c.bird.birdFlapAudioSource->isPlaying());
    }
}

TEST(EndOfPlay, ThePlayersPictureRisesSlowlyThenFastAfterTheBlast) {
    for (int level : {1, 4}) {
        LevelFixture f(level);
        Quiet(f);
        LevelController& c = f.c();
        // Filling is stopped while the bar is set, or a tick in between could change the value.
        // The bar and its progress are both put one below the maximum, so the restarted filling
        // overflows and the play ends in a blast.
        c.CancelInvoke("FillIncomingFartBar");
        f.RunFor(1);
        c.fartBar.fartProgress = c.fartBar.fartProgressBar->maxValue - 1;
        c.fartBar.fartProgressBar->SetValue(c.fartBar.fartProgress);
        c.InvokeRepeating("FillIncomingFartBar", &LevelController::FillIncomingFartBar, 0, 1);
        while (!c.gameOver) f.Frames(1);
        const float slow = level == 4 ? 100 : 50, fast = level == 4 ? 2500 : 1500;
        const engine::Vector3 at = c.playerObj->localPosition;
        f.RunFor(1);
        EXPECT_NEAR(engine::Vector3::Distance(at, c.playerObj->localPosition), slow, 2) << level;
        // Together with the second before, this reaches 1.6 s after the blast, past the change
        // from slow to fast.
        f.RunFor(0.6);
        EXPECT_EQ(c.multipleValue, fast) << level;
        f.RunFor(10);
        // It stops once less than a unit away, which a 25-unit step may leave short of the spot.
        EXPECT_LT(engine::Vector3::Distance(c.playerObj->localPosition, c.characterTargetPos), 1);
        EXPECT_FALSE(c.gameEndedAndMovePlayerUp);
    }
}

} // namespace
