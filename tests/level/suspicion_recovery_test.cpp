// The bird's recovery of levels 3 and 4: the meters show and drain at half a second per
// second, then play resumes; already empty, it resumes after 1.4 s; a play that ends during
// the recovery is not resumed.
#include "engine/engine.h"
#include "../onlookers/onlookers_fixture.h"

namespace {

using LC = LevelController;

// As the bird's press leaves things: the watch chain stopped, the controls unusable, the bar
// still; then the recovery starts.
void StartRecovery(LevelFixture& f) {
    LC& c = f.c();
    c.customerWatching = false;
    if (Onlooker* supervisor = c.OnlookerNamed("supervisorCharacterSlider")) supervisor->meter->gameObject().SetActive(false);
    c.decreaseSusBarStarted = true;
    c.pushBtn->interactable = false;
    c.holdBtn->interactable = false;
    c.StartCoroutine(c.StartDecreasingSuspicionSlider());
}

bool MetersShown(LC& c) {
    if (c.rules().level == 4) return c.OnlookerNamed("supervisorCharacterSlider")->meter->gameObject().activeSelf();
    bool all = true;
    for (engine::Transform* onlooker : c.sittingCharacter) all = all && onlooker->Find("Slider")->gameObject().activeSelf();
    return all;
}

bool Resumed(LevelFixture& f) {
    LC& c = f.c();
    return c.pushBtn->interactable && c.holdBtn->interactable && c.IsInvoking("FillIncomingFartBar") &&
           f.engine.scheduler().IsRunning(c.moveRandomHeadCoroutine);
}

struct DrainCase {
    int level;
    const char* timer;    // field names of the onlooker's parts
    const char* display;
};

class Recovery : public ::testing::TestWithParam<DrainCase> {};

TEST_P(Recovery, MetersShowThenDrainAtHalfASecondPerSecondThenPlayResumes) {
    const DrainCase& k = GetParam();
    LevelFixture f(k.level);
    Calm(f);
    LC& c = f.c();
    c.OnlookerNamed(k.timer)->watchTimer = 0.9f;
    c.OnlookerNamed(k.display)->meter->SetValue(0.9f / c.requiredHoldTime);
    StartRecovery(f);
    const double started = f.now();
    f.RunUntil(started + 0.38);
    EXPECT_FALSE(MetersShown(c));
    f.RunUntil(started + 0.42);
    EXPECT_TRUE(MetersShown(c));
    f.RunUntil(started + 1.4);
    EXPECT_NEAR(c.OnlookerNamed(k.timer)->watchTimer, 0.9f - 0.5f, 0.02f);
    EXPECT_EQ(c.OnlookerNamed(k.display)->meter->value(), c.OnlookerNamed(k.timer)->watchTimer) << "the display shows the seconds themselves";
    EXPECT_TRUE(c.decreaseSusBarStarted);
    EXPECT_FALSE(Resumed(f));

    f.RunUntil(started + 0.4 + 1.8 + 0.05);
    EXPECT_EQ(c.OnlookerNamed(k.timer)->watchTimer, 0);
    EXPECT_FALSE(c.decreaseSusBarStarted);
    EXPECT_TRUE(Resumed(f));
    if (k.level == 4) {
        EXPECT_TRUE(c.customerWatching) << "the supervisor is back on watch";
        EXPECT_TRUE(c.OnlookerNamed("supervisorCharacterSlider")->meter->gameObject().activeSelf());
    } else {
        for (engine::Transform* onlooker : c.sittingCharacter)
            EXPECT_FALSE(onlooker->Find("Slider")->gameObject().activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Recovery,
                         ::testing::Values(DrainCase{3, "pointerDownTimerMiddle2Character", "middleCharacterSlider2"},
                                           DrainCase{4, "pointerDownTimerLeftCharacter", "supervisorCharacterSlider"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(Recovery, WithEveryMeterEmptyPlayResumesOnePointFourSecondsLater) {
    for (int level : {3, 4}) {
        LevelFixture f(level);
        Calm(f);
        StartRecovery(f);
        const double started = f.now();
        f.RunUntil(started + 1.38);
        EXPECT_TRUE(f.c().decreaseSusBarStarted) << level;
        EXPECT_FALSE(Resumed(f)) << level;
        f.RunUntil(started + 1.42);
        EXPECT_FALSE(f.c().decreaseSusBarStarted) << level;
        EXPECT_TRUE(Resumed(f)) << level;
    }
}

// Resuming a lost play would restart the bar's filling, and a second blow-out would run the
// end of play again: the recovery only tidies up after itself.
TEST(Recovery, APlayThatEndsDuringTheRecoveryIsNotResumed) {
    for (int level : {3, 4}) {
        LevelFixture f(level);
        Calm(f);
        LC& c = f.c();
        c.OnlookerNamed("pointerDownTimerLeftCharacter")->watchTimer = 1.0f;
        StartRecovery(f);
        const double started = f.now();
        f.RunUntil(started + 1);
        c.GameOver();
        f.Frames(1);
        const float left = c.OnlookerNamed("pointerDownTimerLeftCharacter")->watchTimer;
        EXPECT_GT(left, 0) << level;
        f.RunFor(5);
        EXPECT_EQ(c.OnlookerNamed("pointerDownTimerLeftCharacter")->watchTimer, left) << "the draining stopped at the next frame";
        EXPECT_FALSE(c.decreaseSusBarStarted) << level;
        EXPECT_FALSE(c.pushBtn->interactable) << level;
        EXPECT_FALSE(c.holdBtn->interactable) << level;
        EXPECT_FALSE(c.IsInvoking("FillIncomingFartBar")) << level;
        EXPECT_FALSE(f.engine.scheduler().IsRunning(c.moveRandomHeadCoroutine)) << level;
        EXPECT_EQ(f.log.Count("Game Over"), 1) << level;
    }
}

} // namespace
