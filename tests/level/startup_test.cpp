// Start-up of each level: registration, the first schedules and each level's values.
#include "level/button_pressed.h"
#include "level/game_managers.h"
#include "level_fixture.h"


namespace {

// Builds each level and checks what its controller has set up before the player touches anything.
// The table holds the values that differ between levels, and the parameterised test follows the
// first frames to the first fill. The single tests cover the edges: a reload, a second controller,
// odd level numbers, stored settings and level 2's random choice. They share the stored settings,
// the global level number and the registered controller instance, which starting a level writes.
struct StartCase {
    int level;
    float increaseBy;  // after the first rate step
    float requiredHoldTime;
    float multipleValue;
    engine::Vector3 characterTargetPos;
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUp, RegistersRecordsTheLevelAndSchedulesTheBar) {
    const StartCase& k = GetParam();
    LevelFixture f(k.level);
    LevelController& c = f.c();
    EXPECT_EQ(Global::currentLevel, k.level);
    EXPECT_EQ(f.store->GetInt("LastPlayedLevel"), k.level);
    EXPECT_EQ(c.requiredHoldTime, k.requiredHoldTime);
    EXPECT_EQ(c.multipleValue, k.multipleValue);
    EXPECT_EQ(c.characterTargetPos, k.characterTargetPos);
    EXPECT_TRUE(c.fartBar.currentFartCompleted);
    // The step is 0 until the first frame. The rate step has to come before the first fill, or
    // that fill would add nothing.
    EXPECT_EQ(c.fartBar.increaseBy, 0);
    f.Frames(1);
    EXPECT_FLOAT_EQ(c.fartBar.increaseBy, k.increaseBy) << "the first rate step runs in the first frame";
    f.RunUntil(0.18);
    EXPECT_TRUE(c.fartBar.currentFartCompleted);
    EXPECT_FALSE(c.fartBar.invokeIsRepeating);
    f.RunUntil(0.2);
    EXPECT_FALSE(c.fartBar.currentFartCompleted) << "filling starts at 0.2 s";
    // The fill scheduled at 0.2 s shows one frame later, and from an empty bar it leaves exactly
    // one step: 15 in level 1, 30 in level 3.
    f.Frames(1);
    EXPECT_TRUE(c.fartBar.invokeIsRepeating);
    EXPECT_FLOAT_EQ(c.fartBar.fartProgress, k.increaseBy);
}

INSTANTIATE_TEST_SUITE_P(Levels, StartUp,
                         ::testing::Values(StartCase{1, 15, 1.5f, 50, {20, 600, 0}},
                                           StartCase{2, 15, 1.5f, 50, {20, 600, 0}},
                                           StartCase{3, 30, 1.2f, 50, {20, 600, 0}},
                                           StartCase{4, 24, 1.5f, 100, {0, 1000, 0}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(StartUpEdges, RestartRegistersTheNewControllerAndRewritesTheLevel) {
    LevelFixture f(2);
    // A weak reference, so that the test can still ask about the controller once its scene has
    // destroyed it.
    engine::Weak<GameManager> first = GameManager::Instance;
    ASSERT_TRUE(first);
    // A wrong number is stored on purpose: reading 2 afterwards proves that the reloaded level
    // wrote it again.
    f.store->SetInt("LastPlayedLevel", 9);
    f.engine.QueueAction([] { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneName()); });
    // The queued reload runs within this frame.
    f.Frames(1);
    EXPECT_FALSE(first) << "the old controller is gone with its scene";
    EXPECT_TRUE(GameManager::Instance) << "the new one registered";
    EXPECT_EQ(f.store->GetInt("LastPlayedLevel"), 2);
}

TEST(StartUpEdges, ASecondControllerInTheSceneDoesNotReplaceTheFirst) {
    LevelFixture f(1);
    GameManager* first = GameManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    // A second controller with the same scene references joins the scene and starts up.
    first->gameObject().parent()->AddComponent<GameManager>(*first);
    EXPECT_EQ(GameManager::Instance.Get(), first);
    f.RunUntil(1);
    f.Down("PushBtn");
    EXPECT_TRUE(first->playerFarting) << "the controls reach only the first";
}

TEST(StartUpEdges, ControlsAddressGameManagerForAnyLevelButThreeAndFour) {
    LevelFixture f(1);
    for (int level : {0, 1, 2, 5, -1}) {
        // Only the number changes; the scene stays level 1. Numbers outside the four levels, such
        // as 0, 5 and -1, must also lead to the registered GameManager.
        Global::currentLevel = level;
        EXPECT_EQ(RunningLevelController(), static_cast<LevelController*>(GameManager::Instance.Get())) << level;
    }
}

TEST(StartUpEdges, SignedInHidesTheTargetHintAndMovesTheScore) {
    LevelFixture f(3, 1, /*signedIn=*/true);
    EXPECT_FALSE(f.c().fiveHundredScorePanelText->activeSelf());
    EXPECT_EQ(f.c().scoreText->transform().localPosition, (engine::Vector3{0, -20, 0}));
}

TEST(StartUpEdges, LevelTwoWaitressHeadsForTheXOfASeatAtHerOwnHeight) {
    // The seat depends on the seed, so several seeds are tried and any seat's x is accepted. Her y
    // and z must equal her own, so the walk is purely sideways.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        LevelFixture f(2, seed);
        LevelController& c = f.c();
        EXPECT_EQ(c.waitress.targetPos.y, c.waitress.waitressObj->localPosition.y);
        EXPECT_EQ(c.waitress.targetPos.z, c.waitress.waitressObj->localPosition.z);
        bool seatX = false;
        // Exact comparison is right here, as the target takes the seat's x unchanged.
        for (auto* seat : c.characters) seatX = seatX || seat->localPosition.x == c.waitress.targetPos.x;
        EXPECT_TRUE(seatX);
        EXPECT_TRUE(c.waitress.moveWaitress);
    }
}

TEST(StartUpEdges, TutorialFlagsFollowTheStoredSettings) {
    {
        // The block ends this fixture before level 4's is built, so the two levels do not overlap.
        LevelFixture f(1, 1, false, /*tutorialsSeen=*/false);
        EXPECT_TRUE(f.c().firstTimeFoodAppear);
        EXPECT_TRUE(f.c().firstTimeRawFoodAppear);
    }
    LevelFixture f(4, 1, false, /*tutorialsSeen=*/false);
    EXPECT_TRUE(f.c().bird.firstTimeBirdAppear);
    // The setting is read when a level starts, so it has no effect on the flag until the scene is
    // loaded again.
    f.store->SetInt("FirstTimeBirdLoaded", 1);
    f.engine.QueueAction([] { engine::SceneManager::LoadScene(4); });
    f.Frames(1);
    // The controller is fetched afresh, since the reload replaced the one asked before.
    EXPECT_FALSE(f.c().bird.firstTimeBirdAppear);
}

} // namespace
