// The waitress of levels 1-2: how each walk starts (direction, watching, the row's ends),
// her stand at the player's seat, her remark stopping her walk, the second start after a
// remark at a seat, her verdict, and where she goes next.
#include "onlookers_fixture.h"
#include "engine/camera.h"
#include "onlookers/character_caption.h"

namespace {

using LC = LevelController;

// Local x of a seat, in the same space as her own localPosition.x, so the two can be compared or
// assigned directly. Callers pass 0 to 4, counted from the left as in SetOff.
float SeatX(LC& c, int seat) { return c.characters[static_cast<size_t>(seat)]->localPosition.x; }

// Sends her to a seat and runs until she stands there.
void WalkTo(LevelFixture& f, int seat) {
    LC& c = f.c();
    c.waitress.targetPos = c.characters[static_cast<size_t>(seat)]->localPosition;
    // Just x is taken from the seat. With her own y and z in the target the walk is purely
    // sideways, whatever height the seat's transform has.
    c.waitress.targetPos.y = c.waitress.waitressObj->localPosition.y;
    c.waitress.targetPos.z = c.waitress.waitressObj->localPosition.z;
    c.SetupWaitress();
    // Arrival shows as moveWaitress going false again. If that takes more than 20 s, the ASSERT
    // inside RunUntilTrue marks the test failed but returns from that helper alone, so the calling
    // test still runs on.
    RunUntilTrue(f, [&] { return !c.waitress.moveWaitress; });
}

// ---- How a walk starts -------------------------------------------------------------------------

struct SetOff {
    const char* name;
    int fromSeat;  // 0 far left, 1 the man, 2 the player, 3 the woman, 4 far right
    float offset;  // from that seat
    int toSeat;
    // Put into waitressWatching before the start, because a start can leave the flag as it was:
    // the two walks from the player's seat end with the value they began with.
    bool watchingBefore;
    bool right, watching, extreme;
};

class Setup : public ::testing::TestWithParam<SetOff> {};

TEST_P(Setup, DirectionAndWatchingAtTheStartOfAWalk) {
    const SetOff& k = GetParam();
    LevelFixture f(1);
    Calm(f);
    LC& c = f.c();
    // Position and target must both be in place before SetupWaitress, since the direction and the
    // row's-end check come from comparing them.
    c.waitress.waitressObj->localPosition.x = SeatX(c, k.fromSeat) + k.offset;
    c.waitress.targetPos = c.characters[static_cast<size_t>(k.toSeat)]->localPosition;
    c.waitress.waitressWatching = k.watchingBefore;
    // Cleared first, so that a true value afterwards can come from this start alone.
    c.waitress.wasAtExtremePos = false;
    // Lines logged while the level was loading would spoil the count; after this the single line
    // expected is the direction of this walk.
    f.log.lines.clear();
    c.SetupWaitress();
    ASSERT_EQ(f.log.lines.size(), 1u);
    EXPECT_EQ(f.log.lines[0].text, k.right ? "MoveRight" : "MoveLeft");
    EXPECT_TRUE(c.OnlookerNamed("waitressAnimController")->animator->IsTriggerSet(k.right ? "MoveRight" : "MoveLeft"));
    // The opposite trigger is checked too, as a start that set both would still pass the check
    // above.
    EXPECT_FALSE(c.OnlookerNamed("waitressAnimController")->animator->IsTriggerSet(k.right ? "MoveLeft" : "MoveRight"));
    EXPECT_EQ(c.waitress.movingRight, k.right);
    EXPECT_EQ(c.waitress.waitressWatching, k.watching);
    EXPECT_EQ(c.waitress.wasAtExtremePos, k.extreme);
    EXPECT_TRUE(c.waitress.moveWaitress);
}

// The offsets probe the edge of the row's ends: 100 to the right of the man still counts as the
// end (extreme, not watching), while 101 does not, and she watches. On the other side, 100 to the
// right of the woman is an end, but the woman's own seat is not. The last case has equal x for
// start and target, which counts as moving right.
INSTANTIATE_TEST_SUITE_P(
    Waitress, Setup,
    ::testing::Values(SetOff{"FromTheFarLeftEnd", 0, 0, 3, false, true, false, true},
                      SetOff{"RightFromJustWithinTheMansEnd", 1, 100, 3, false, true, false, true},
                      SetOff{"RightFromBetweenManAndPlayer", 1, 101, 3, false, true, true, false},
                      SetOff{"RightFromThePlayersSeat", 2, 0, 4, false, true, false, false},
                      SetOff{"LeftFromTheWoman", 3, 0, 0, false, false, true, false},
                      SetOff{"LeftFromTheWomansEnd", 3, 100, 0, false, false, false, true},
                      SetOff{"LeftFromTheFarRightEnd", 4, 0, 1, false, false, false, true},
                      SetOff{"LeftFromThePlayersSeatKeepsHerWatch", 2, 0, 0, true, false, true, false},
                      SetOff{"ToWhereSheStands", 0, 0, 0, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- At the player's seat, and the second start after a remark there --------------------------

TEST(Waitress, AtThePlayersSeatSheWatchesRemarksFromTheFrontAndThenSetsOffTwice) {
    // The fixed seed 4 makes her random remark and destinations the same on each run.
    LevelFixture f(1, 4);
    Calm(f);
    LC& c = f.c();
    WalkTo(f, 2);
    // The first delayed start is timed from her arrival and the second from the end of her remark,
    // so both moments are kept.
    const double arrived = f.now();
    ASSERT_TRUE(c.waitress.waitressWatching);
    EXPECT_TRUE(c.OnlookerNamed("middlePersonSlider")->meter->gameObject().activeSelf());
    EXPECT_EQ(f.engine.scheduler().CountRunning(&c, "StartMoveWithDelay"), 1);

    f.Down("PushBtn");
    // Steps back one frame, because the clock has already moved past the frame in which the press
    // was noticed. The waits of 1.52 s and of the clip's length count from this moment.
    const double seen = f.now() - LevelFixture::kDt;
    f.Up("PushBtn");
    const int line = c.waitress.randomWaitressAudioIndex;
    // Clips 0 to 5 are her remarks and 6 to 11 her verdicts, all in one array, so an index of 6 or
    // more here would mean she had already given her verdict.
    ASSERT_GE(line, 0);
    ASSERT_LT(line, 6);
    engine::AudioClip* clip = c.OnlookerNamed("waitressSounds")->clips[static_cast<size_t>(line)];
    EXPECT_EQ(c._audio->activeOneShots().back().clip, clip);
    EXPECT_EQ(c.audioLength, clip->length);
    EXPECT_TRUE(c.OnlookerNamed("waitressAnimController")->animator->GetBool("CatchesFartingFront"));
    EXPECT_TRUE(c.playerAnimController->GetBool("GetCaughtFront"));
    EXPECT_EQ(c.characterCaption->currentText, c.characterCaption->waitressSuspicious[static_cast<size_t>(line)]);
    const engine::Vector3 her = c.waitress.waitressObj->position();
    // The caption sits one unit below her in world space, hence position() here and not
    // localPosition.
    EXPECT_NEAR(c.characterCaption->transform().position().y, her.y - 1, 1e-3);

    // The player's caught pose ends on its own 1.5 s timer, whatever the length of her clip.
    f.RunUntil(seen + 1.52);
    EXPECT_FALSE(c.playerAnimController->GetBool("GetCaughtFront"));
    // Her remark ends while she stands: she "walks on", arrives at once and a second start
    // joins the first.
    f.RunUntil(seen + clip->length + 0.05);
    EXPECT_FALSE(c.OnlookerNamed("waitressAnimController")->animator->GetBool("CatchesFartingFront"));
    EXPECT_FALSE(c.waitress.moveWaitress);
    EXPECT_EQ(f.engine.scheduler().CountRunning(&c, "StartMoveWithDelay"), 2);
    EXPECT_TRUE(c.waitress.waitressWatching);

    // Each start logs one direction line, so the sum of both counts is the number of walks so far.
    // It is taken while both delayed starts are still waiting.
    const int walks = f.log.Count("MoveLeft") + f.log.Count("MoveRight");
    // The first start comes 3 s after arrival; the extra 0.02 s lets the frame that runs it pass.
    f.RunUntil(arrived + 3.02);
    EXPECT_EQ(f.log.Count("MoveLeft") + f.log.Count("MoveRight"), walks + 1);
    EXPECT_TRUE(c.waitress.moveWaitress);
    EXPECT_FALSE(c.OnlookerNamed("waitressAnimController")->animator->GetBool("Wait"));
    EXPECT_NE(c.waitress.targetPos.x, SeatX(c, 2)) << "a new destination differs from where she stands";
    EXPECT_FALSE(c.waitress.waitressWatching) << "leaving the player's seat she does not watch";
    EXPECT_FALSE(c.OnlookerNamed("middlePersonSlider")->meter->gameObject().activeSelf());

    // The second start comes 3 s after the remark ended. With a 2 s clip, for example, that is
    // about 5 s after the press, and the check is made at 5.1 s.
    f.RunUntil(seen + clip->length + 3.1);
    EXPECT_EQ(f.log.Count("MoveLeft") + f.log.Count("MoveRight"), walks + 2);
    // Read after the second start, which has by now replaced the destination chosen by the first.
    const engine::Vector3 laterPick = c.waitress.targetPos;
    RunUntilTrue(f, [&] { return !c.waitress.moveWaitress; });
    // Exact equality holds because she finishes on the target itself and not merely near it.
    EXPECT_EQ(c.waitress.waitressObj->localPosition, laterPick) << "the later pick wins";
}

// ---- A remark while she walks ------------------------------------------------------------------

TEST(Waitress, HerRemarkStopsHerWalkUntilItEndsThenSheWalksOnToTheSameSeat) {
    for (bool right : {true, false}) {
        LevelFixture f(2);
        Calm(f);
        LC& c = f.c();
        // Towards the player from either side: she watches as she sets off.
        c.waitress.waitressObj->localPosition.x = right ? SeatX(c, 1) + 150 : SeatX(c, 3);
        // Copying her whole position and then changing x keeps y and z equal, so the walk is level
        // and the target can be compared exactly later.
        c.waitress.targetPos = c.waitress.waitressObj->localPosition;
        c.waitress.targetPos.x = SeatX(c, right ? 4 : 0);
        const engine::Vector3 target = c.waitress.targetPos;
        c.SetupWaitress();
        // The rest relies on the press being noticed, so the test stops here if she is not
        // watching.
        ASSERT_TRUE(c.waitress.waitressWatching);
        f.Frames(3);
        f.Down("PushBtn");
        f.Up("PushBtn");
        // Taken after the press and release, slightly later than the start of the remark. The
        // margins of 0.05 s before and 0.2 s after its end leave room for that.
        const double stopped = f.now();
        const engine::Vector3 at = c.waitress.waitressObj->localPosition;
        EXPECT_FALSE(c.waitress.moveWaitress);
        EXPECT_TRUE(c.OnlookerNamed("waitressAnimController")->animator->GetBool(right ? "CatchesFartingRight" : "CatchesFartingLeft"));
        EXPECT_FALSE(c.OnlookerNamed("waitressAnimController")->animator->GetBool(right ? "CatchesFartingLeft" : "CatchesFartingRight"));
        f.RunUntil(stopped + c.audioLength - 0.05);
        EXPECT_EQ(c.waitress.waitressObj->localPosition, at);
        f.RunUntil(stopped + c.audioLength + 0.2);
        EXPECT_FALSE(c.OnlookerNamed("waitressAnimController")->animator->GetBool(right ? "CatchesFartingRight" : "CatchesFartingLeft"));
        EXPECT_TRUE(c.waitress.moveWaitress);
        // The remark must interrupt the walk without choosing a new destination.
        EXPECT_EQ(c.waitress.targetPos, target);
        EXPECT_GT(engine::Vector3::Distance(c.waitress.waitressObj->localPosition, at), 10) << "walking on";
    }
}

// ---- Her verdict -------------------------------------------------------------------------------

TEST(Waitress, HerFullMeterEndsThePlayWithHerVerdictAndSheStaysWhereSheStopped) {
    for (int level : {1, 2}) {
        LevelFixture f(level);
        Calm(f);
        LC& c = f.c();
        // Walking towards the player, watching him.
        c.waitress.waitressObj->localPosition.x = SeatX(c, 1) + 150;
        c.waitress.targetPos = c.waitress.waitressObj->localPosition;
        c.waitress.targetPos.x = SeatX(c, 4);
        c.SetupWaitress();
        f.Frames(2);
        // Leaves 0.3 s of watching before the meter is full, so the verdict comes soon after the
        // press. There is no Up, as the button has to stay held for the timer to get there.
        c.OnlookerNamed("pointerDownTimerMiddleCharacter")->watchTimer = c.requiredHoldTime - 0.3f;
        f.Down("PushBtn");
        RunUntilTrue(f, [&] { return c.gameOver; });
        const double busted = f.now();
        const engine::Vector3 at = c.waitress.waitressObj->localPosition;

        EXPECT_FALSE(c.waitress.moveWaitress);
        EXPECT_FALSE(c.playerAnimController->GetBool("GetCaughtFront"));
        EXPECT_TRUE(c.OnlookerNamed("waitressAnimController")->animator->GetBool("PlayerFarted"));
        const int verdict = c.waitress.waitressbustedRandomAnimNo;
        // Verdicts use clips 6 to 11, but their captions are a separate list counted from 0. Clip
        // 8, for example, goes with waitressBusted[2].
        ASSERT_GE(verdict, 6);
        ASSERT_LT(verdict, 12);
        engine::AudioClip* clip = c.OnlookerNamed("waitressSounds")->clips[static_cast<size_t>(verdict)];
        // Exactly one shot left means the verdict cut off whatever remark the press had set off.
        ASSERT_EQ(c._audio->activeOneShots().size(), 1u);
        EXPECT_EQ(c._audio->activeOneShots().back().clip, clip);
        EXPECT_EQ(c.audioLength, clip->length);
        // The meter shows a share of requiredHoldTime, so 1 is full.
        EXPECT_EQ(c.OnlookerNamed("middlePersonSlider")->meter->value(), 1);
        EXPECT_FALSE(c.fartAudioSource->isPlaying());
        EXPECT_EQ(c.characterCaption->currentText, c.characterCaption->waitressBusted[static_cast<size_t>(verdict - 6)]);
        EXPECT_EQ(f.log.Count("Game Over"), 1);

        // By 0.12 s the camera has closed in to size 3; the height it settles at depends on the
        // level, 1.2 on level 1 and 0 on level 2.
        f.RunUntil(busted + 0.12);
        EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 3);
        EXPECT_NEAR(c.transform().position().y, level == 1 ? 1.2f : 0, 1e-4);
        EXPECT_NEAR(c.transform().position().x, 0, 1e-4);
        // The animators go on until the verdict clip has ended, so the check waits for its length
        // plus a small margin.
        f.RunUntil(busted + clip->length + 0.03);
        for (engine::Animator* a : {c.OnlookerNamed("manAnimController")->animator, c.OnlookerNamed("womanAnimController")->animator, c.OnlookerNamed("waitressAnimController")->animator})
            EXPECT_FALSE(a->enabled);
        // Longer than the 3 s delay before a walk, so a start still waiting would show up as a
        // change of position.
        f.RunFor(5);
        EXPECT_EQ(c.waitress.waitressObj->localPosition, at) << "after her remark she does not walk on once the play is over";
        EXPECT_EQ(f.log.Count("Game Over"), 1);
    }
}

// ---- Where she goes next -----------------------------------------------------------------------

TEST(Waitress, EachNewDestinationDiffersFromWhereSheStandsAndInTheWaterSheKeepsHerHeight) {
    for (int level : {1, 2}) {
        LevelFixture f(level, 11);
        LC& c = f.c();
        f.RunUntil(0.3);
        // The patrol goes on (no Quiet), with nothing that could end or pause the play.
        c.firstTimeFoodAppear = c.firstTimeRawFoodAppear = false;
        // Cancelled after the first 0.3 s, since cancelling affects just what has already been
        // scheduled.
        c.CancelInvoke("FillIncomingFartBar");
        engine::Vector3 last = c.waitress.targetPos;
        int picks = 0;
        while (f.now() < 120) {
            // Read before the frame runs, because the pick is made during the frame and is
            // measured against where she stood then.
            const engine::Vector3 from = c.waitress.waitressObj->localPosition;
            f.Frames(1);
            // A pick is recognised by the target changing. Since a new destination differs from
            // where she stands, two picks in a row cannot look like one.
            if (c.waitress.targetPos == last) continue;
            ++picks;
            last = c.waitress.targetPos;
            EXPECT_NE(c.waitress.targetPos.x, from.x);
            bool isSeat = false;
            for (engine::Transform* seat : c.characters) isSeat = isSeat || seat->localPosition.x == c.waitress.targetPos.x;
            EXPECT_TRUE(isSeat);
            if (level == 2) {
                EXPECT_EQ(c.waitress.targetPos.y, from.y);
                EXPECT_EQ(c.waitress.targetPos.z, from.z);
            }
        }
        // Guards against an empty pass: with no picks, none of the checks in the loop would have
        // run.
        EXPECT_GT(picks, 8) << level;
        EXPECT_FALSE(c.gameOver);
    }
}

} // namespace
