// Ultra farts and what runs beside them: a second one begun while level 1's first climbs back
// down, the supervisor's turn back to the player when an ultra fart begins in its last half
// second, and the bird's calming before, during and after one. Nobody watches, nothing fills and the controls rest while one runs; each one
// scores its own points.
#include "../scoring/play_fixture.h"

namespace {

// What must hold at every frame while an ultra fart runs.
void ExpectSafe(PlayFixture& f, const char* when) {
    LevelController& c = f.c();
    EXPECT_FALSE(c.pushBtn->interactable) << when << " at " << f.now();
    EXPECT_FALSE(c.holdBtn->interactable) << when << " at " << f.now();
    EXPECT_FALSE(c.customerWatching) << when << " at " << f.now();
    EXPECT_FALSE(c.IsInvoking("FillIncomingFartBar")) << when << " at " << f.now();
}

TEST(UltraFartOverlap, ASecondOneBegunWhileLevelOnesFirstClimbsDownRunsLikeAnyOther) {
    PlayFixture f(1);
    f.Still();
    LevelController& c = f.c();
    f.SetBar(200);
    f.TapGoodFood();
    const double first = f.now();
    f.RunUntil(first + 5.5);
    ASSERT_FALSE(c.ultrafartStarted) << "stopped, climbing down";

    // The food came back in the climb down, and the player tapped it.
    f.TapGoodFood();
    const double second = f.now();
    ASSERT_TRUE(c.ultrafartStarted);
    float shown = f.bar();
    bool firstScored = false;
    while (f.now() < second + 5) {
        f.Frames(1);
        ExpectSafe(f, "second ultra fart");
        EXPECT_LE(f.bar(), shown) << "the bar only drains, at " << f.now();
        shown = f.bar();
        if (c.score > 0 && !firstScored) {
            firstScored = true;
            EXPECT_EQ(c.score, 80) << "the first scores its own 80, at " << f.now();
            EXPECT_NEAR(f.now(), first + 6.5, 0.05);
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(firstScored);
    EXPECT_FALSE(f.engine.scheduler().IsRunning(c.moveRandomHeadCoroutine)) << "no head turns in the second";

    // The second climbs down and hands play back, with its own 80.
    while (f.now() < second + 6.45) {
        f.Frames(1);
        ExpectSafe(f, "second's climb down");
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(c.score, 80);
    f.RunUntil(second + 6.55);
    EXPECT_EQ(c.score, 160);
    EXPECT_TRUE(c.pushBtn->interactable);
    EXPECT_TRUE(c.IsInvoking("FillIncomingFartBar"));
    EXPECT_TRUE(f.engine.scheduler().IsRunning(c.moveRandomHeadCoroutine)) << "heads turn again";
    EXPECT_FALSE(c.playerAnimController->GetBool("UltimateFartStart"));
}

// Level 4's first safe window ends at 9.2 s: the supervisor turns back to the player for half a
// second and watches again at 9.7 s, unless an ultra fart has begun in that half second.
TEST(UltraFartOverlap, LevelFoursSupervisorDoesNotTurnBackDuringOne) {
    PlayFixture f(4);
    f.RunUntil(2.3);
    f.NoDistractions();
    LevelController& c = f.c();
    f.RunUntil(9.45);
    ASSERT_FALSE(c.customerWatching);
    ASSERT_FALSE(c.onlookers[0].animator->GetBool("LookBack")) << "turning back to the player";
    f.TapGoodFood();
    const double tapped = f.now();
    int warnings = 0;
    while (f.now() < tapped + 5) {
        f.Frames(1);
        EXPECT_FALSE(c.customerWatching) << "at " << f.now();
        EXPECT_FALSE(c.onlookers[0].meter->gameObject().activeSelf()) << "at " << f.now();
        for (const auto& shot : c._audio->activeOneShots())
            if (shot.clip == c.dangerWhenSomeoneSeeYou) ++warnings;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(warnings, 0) << "no warning while it runs";
    f.RunFor(0.2);
    EXPECT_TRUE(c.customerWatching) << "the end of the ultra fart puts him back on watch";
}

// Someone suspicious, and the bird on its way across.
void BirdFlies(PlayFixture& f) {
    LevelController& c = f.c();
    c.onlookers[0].watchTimer = 1;
    c.onlookers[0].meter->SetValue(0.5f);
    c.StartCoroutine("ShowBird", c.ShowBird());
    f.Frames(1);
    ASSERT_TRUE(c.bird.startMove);
}

// Runs the rest of an ultra fart begun at `tapped`, checking it stays safe, then its hand-back.
void ExpectSafeToTheEnd(PlayFixture& f, double tapped, const char* when) {
    LevelController& c = f.c();
    while (f.now() < tapped + 5) {
        f.Frames(1);
        ExpectSafe(f, when);
        EXPECT_FALSE(f.engine.scheduler().IsRunning(c.moveRandomHeadCoroutine)) << when << " at " << f.now();
        if (::testing::Test::HasFailure()) return;
    }
    f.RunUntil(tapped + 5.2);
    EXPECT_TRUE(c.pushBtn->interactable) << when;
    EXPECT_TRUE(c.IsInvoking("FillIncomingFartBar")) << when;
    EXPECT_TRUE(f.engine.scheduler().IsRunning(c.moveRandomHeadCoroutine)) << when;
}

// The bird that flew before the food came goes home when the ultra fart begins: tapping it
// would calm everyone and hand play back in the middle of the ultra fart.
TEST(UltraFartOverlap, ABirdInFlightGoesHomeWhenOneBegins) {
    for (int level : {3, 4}) {
        PlayFixture f(level);
        f.Still();
        LevelController& c = f.c();
        BirdFlies(f);
        f.TapGoodFood();
        const double tapped = f.now();
        EXPECT_FALSE(c.bird.startMove) << level;
        EXPECT_EQ(c.bird.objectToMove->transform().localPosition, c.rules().birdDefaultPos) << level;
        f.Click("Bird");
        EXPECT_FALSE(c.decreaseSusBarStarted) << level << ": nobody to calm while it runs";
        ExpectSafeToTheEnd(f, tapped, level == 3 ? "level 3" : "level 4");
    }
}

// Good food tapped while the bird's calming runs: the ultra fart takes over, and the calming's
// end leaves play to it.
TEST(UltraFartOverlap, OneBegunDuringTheBirdsCalmingHandsPlayBackItself) {
    for (int level : {3, 4}) {
        PlayFixture f(level);
        f.Still();
        LevelController& c = f.c();
        BirdFlies(f);
        f.Click("Bird");
        ASSERT_TRUE(c.decreaseSusBarStarted) << level;
        f.RunFor(0.6);  // the meters show and drain
        f.TapGoodFood();
        const double tapped = f.now();
        ExpectSafeToTheEnd(f, tapped, level == 3 ? "level 3" : "level 4");
        EXPECT_FALSE(c.decreaseSusBarStarted) << level << ": the calming is over";
    }
}

} // namespace
