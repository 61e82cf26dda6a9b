// A fifth level added the way docs/architecture.md's recipe adds one, played end to end: the
// night zoo, the zoo's place after dark. Its scene builder (step 1) is the zoo's with the light
// turned down; its catalogue entry (step 2) differs from the zoo's in every rule the dump shows;
// its leaderboard (step 3) is its own; the office, the last level so far, leads on to it.
// Reached as the office's next level, it starts with its own rules, scores a push, busts a
// watched one and reports to its own leaderboard, and completes as the last level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "level/level_catalog.h"
#include "menu/start_menu.h"
#include "scenes/scenes.h"
#include "scoring/play_fixture.h"

namespace {

constexpr const char* kNightZooLeaderboard = "CgkIAAAAAAAAEAIQBQ";

void BuildNightZoo(engine::Scene& scene) {
    scenes::BuildZoo(scene);
    auto* night = scene.CreateObject("NightLight")->AddComponent<engine::Light>();
    night->color = {0.55f, 0.6f, 0.9f, 1};
    night->intensity = 0.8f;
}

// After the catalogue's last level: its scene is named for its number, as the others are.
LevelEntry NightZoo() {
    static const std::string sceneName = "Level" + std::to_string(LevelCount() + 1);
    LevelEntry entry = LevelNumbered(3);
    entry.sceneName = sceneName.c_str();
    entry.displayName = "The night zoo";
    entry.pitch = "The zoo after closing time. The keepers are still about.";
    entry.build = BuildNightZoo;
    entry.leaderboard = kNightZooLeaderboard;
    entry.rules.someValue = 12;           // the zoo's 10
    entry.rules.requiredHoldTime = 0.9f;  // the zoo's 1.2
    entry.rules.decreaseBy = 40;          // the zoo's 50
    entry.rules.multipleValue = 70;       // the zoo's 50
    entry.rules.hasNextLevel = false;
    return entry;
}

bool Called(const PlayFixture& f, const std::string& call) {
    const std::vector<std::string> calls = f.services.Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(FifthLevel, ReachedAsTheNextLevelItPlaysByItsOwnRules) {
    const int before = LevelCount();  // the office, of the four shipped
    const int number = before + 1;
    const ExtraLevelForTest night(NightZoo());
    ASSERT_EQ(LevelCount(), number);
    ASSERT_TRUE(LevelNumbered(before).rules.hasNextLevel) << "the level before leads on to it";

    // The level before completed: its panel offers the next level, stored as the one to play.
    PlayFixture f(before);
    f.Still();
    f.c().score = 460;
    f.Push(181);
    ASSERT_TRUE(f.c().gameOver);
    EXPECT_EQ(f.store->GetInt("LastPlayedLevel"), number);
    f.RunFor(3.4);
    ASSERT_NE(f.c().levelCompletePanel->Find("NextLevel"), nullptr);
    EXPECT_EQ(f.c().levelCompletePanel->Find("MenuBtn"), nullptr);
    f.Click("NextLevel");
    f.RunFor(1.5);
    ASSERT_EQ(f.engine.ActiveScene()->buildIndex, 0) << "the next level is chosen in the menu";
    StartMenu* menu = StartMenu::Instance.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->selectedLevelIndex, number - 1) << "the menu has the new level selected";
    EXPECT_TRUE(f.Obj("Level" + std::to_string(number))->activeInHierarchy()) << "on the page of the book that lists it";
    // Signed in meanwhile (the sign-in has tests of its own), for its leaderboard.
    GooglePlayGamesManager::isConnectedToGooglePlayServices = true;
    f.Click("StartBtn");
    f.RunFor(1.5);
    ASSERT_EQ(f.engine.ActiveScene()->buildIndex, number);
    EXPECT_EQ(f.engine.ActiveScene()->name, "Level" + std::to_string(number));

    // Its own rules, not the zoo's.
    LevelController& c = f.c();
    EXPECT_EQ(c.level, number);
    EXPECT_FLOAT_EQ(c.fartBar.increaseBy, 36) << "3 x its fill step of 12";
    EXPECT_FLOAT_EQ(c.fartBar.decreaseBy, 40);
    EXPECT_FLOAT_EQ(c.multipleValue, 70);
    EXPECT_FLOAT_EQ(c.requiredHoldTime, 0.9f);

    // A push nobody sees scores.
    f.Quiet();
    f.RunUntil(f.now() + 2.3);
    f.NoDistractions();
    c.CancelInvoke("FillIncomingFartBar");
    f.RunFor(1);
    f.SetBar(30);
    f.Push(60);
    EXPECT_GT(c.score, 0);
    const int scored = c.score;

    // A push seen for its quicker eye's 0.9 s busts, and the score goes to its own leaderboard.
    c.customerIndex = 0;
    c.customerWatching = true;
    f.Down("PushBtn");
    f.RunFor(1.0);
    EXPECT_TRUE(c.gameOver) << "seen for 1 s with an eye of 0.9 s";
    f.RunFor(3);
    EXPECT_TRUE(Called(f, std::string(R"({"op":"reportScore","leaderboard":")") + kNightZooLeaderboard +
                              R"(","score":)" + std::to_string(scored) + "}"))
        << "reported to the night zoo's own leaderboard";
}

TEST(FifthLevel, GoneAgainTheLevelBeforeIsTheLastOne) {
    const int before = LevelCount();
    { const ExtraLevelForTest night(NightZoo()); }
    EXPECT_EQ(LevelCount(), before);
    EXPECT_FALSE(LevelNumbered(before).rules.hasNextLevel) << "the level before it has its own lead back";
}

TEST(FifthLevel, AsTheLastLevelItCompletesToTheMenu) {
    const ExtraLevelForTest night(NightZoo());
    PlayFixture f(LevelCount());
    f.Still();
    LevelController& c = f.c();
    c.score = 460;
    f.Push(181);
    ASSERT_TRUE(c.gameOver);
    EXPECT_EQ(c.score, 500);
    EXPECT_EQ(f.store->GetInt("LastPlayedLevel"), LevelCount()) << "no level after it to store";
    f.RunFor(3.4);
    EXPECT_EQ(c.levelCompletePanel->Find("NextLevel"), nullptr);
    ASSERT_NE(c.levelCompletePanel->Find("MenuBtn"), nullptr);
    f.Click("MenuBtn");
    f.RunFor(1.5);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 0);
}

} // namespace
