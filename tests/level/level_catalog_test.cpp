// The level catalogue: every level has a whole entry, and a level that is nothing but an entry
// (here a throwaway fifth one in the restaurant, with its seated cast) is registered, listed on
// the menu and played like the others.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "level/level_catalog.h"
#include "level/level_controller.h"
#include "menu/start_menu.h"
#include "platform/record/game_run.h"
#include "scenes/scenes.h"
#include "services/build_settings.h"

namespace {

TEST(LevelCatalog, EveryLevelHasAWholeEntry) {
    std::set<std::string> scenes, names, boards;
    for (const LevelEntry& level : Levels()) {
        SCOPED_TRACE(level.number);
        EXPECT_EQ(&level, &LevelNumbered(level.number)) << "numbered in build-index order from 1";
        EXPECT_EQ(level.rules.level, level.number);
        EXPECT_TRUE(scenes.insert(level.sceneName).second) << level.sceneName;
        EXPECT_TRUE(names.insert(level.displayName).second) << level.displayName;
        EXPECT_TRUE(boards.insert(level.leaderboard).second) << level.leaderboard;
        EXPECT_NE(level.place, nullptr);
        EXPECT_NE(level.running, nullptr);
        EXPECT_NE(std::string(level.pitch), "");
        EXPECT_NE(std::string(level.backgroundLoop), "");
        EXPECT_EQ(level.rules.hasNextLevel, level.number < LevelCount()) << "only the last has no next level";
    }
    EXPECT_EQ(static_cast<size_t>(LevelCount()), std::size(build_settings::kLevelLeaderboards));
    EXPECT_EQ(&LevelNumbered(0), &LevelNumbered(1)) << "what is no level reads as the first";
    EXPECT_EQ(&LevelNumbered(LevelCount() + 1), &LevelNumbered(1));
}

// The scenes above the catalogue give every level its scene file's builder, found by the
// name of its place.
TEST(LevelCatalog, EveryLevelsPlaceIsBuiltByItsSceneFile) {
    engine::Engine engine;
    RegisterGameScenes(engine);
    for (const LevelEntry& level : Levels()) EXPECT_NE(level.build, nullptr) << level.sceneName;
    EXPECT_EQ(LevelNumbered(1).ultraFartScenery, &scenes::RestaurantUltraFartScenery);
    EXPECT_EQ(LevelNumbered(3).ultraFartScenery, nullptr);

    LevelEntry nowhere = LevelNumbered(1);
    nowhere.sceneName = "Level5";
    nowhere.place = "moon";
    nowhere.build = nullptr;
    ExtraLevelForTest extra(nowhere);
    EXPECT_THROW(RegisterGameScenes(engine), std::logic_error) << "a place no scene file builds";
}

// A fifth level: the restaurant again, at number 5, with a quicker eye and no level after it.
LevelEntry LateShift() {
    LevelEntry entry = LevelNumbered(1);
    entry.sceneName = "Level5";
    entry.displayName = "The late shift";
    entry.pitch = "The same restaurant after dark.";
    entry.rules.requiredHoldTime = 1;
    entry.rules.hasNextLevel = false;
    entry.leaderboard = "CgkIAAAAAAAAEAIQBQ";
    return entry;
}

GameRun Simulate(int scene, const std::string& script) {
    SimulationOptions options;
    options.scene = scene;
    options.prefs = {{"FirstTimeLoaded", 1}, {"FirstTimeRawFoodLoaded", 1}, {"FirstTimeBirdLoaded", 1}};
    return RunGame(options, script);
}

TEST(LevelCatalog, AFifthLevelIsOneEntryAndPlaysLikeTheOthers) {
    ExtraLevelForTest extra(LateShift());
    ASSERT_EQ(LevelCount(), 5);
    EXPECT_TRUE(IsLevel(5));

    // Held down for the whole minute, the push is seen and the play ends in a bust.
    const GameRun play = Simulate(5, "0.5 down PushBtn\n1 dump\n59 dump\n60 end\n");
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_TRUE(play.Has(R"("scene":"Level5","index":5)")) << play.out.substr(0, 400);
    EXPECT_TRUE(play.Has(R"("level":5)"));
    EXPECT_TRUE(play.Has(R"("LastPlayedLevel":5)"));
    EXPECT_TRUE(play.Has(R"("log":"Game Over")")) << "its seated cast watched and busted";
    EXPECT_TRUE(play.Has(R"("gameOver":true)"));

    // The menu's book lists it after the four, under its name, and starts it.
    const GameRun menu = Simulate(0, "1 call SelectLevel 4\n2 dump\n3 click StartBtn\n8 dump\n9 end\n");
    ASSERT_EQ(menu.status, 0) << menu.out;
    EXPECT_TRUE(menu.Has(R"("selectedLevelIndex":4)")) << menu.out.substr(0, 600);
    EXPECT_TRUE(menu.Has(R"("scene":"Level5","index":5)")) << "Start loads the fifth level";
}

} // namespace
