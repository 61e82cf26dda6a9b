// A level's rules are its own catalogue entry's: a level added after the four, played by any of
// the three controller classes, plays with the numbers of its entry, not with those of the
// class's first level.
#include <gtest/gtest.h>

#include "level/level_catalog.h"
#include "level_fixture.h"

namespace {

// A fifth level on the place (and so the class) of `base`, differing from it in every rule the
// dump shows: the fill step, the eye, the drain and the blow-out's speed, and where the player
// is carried.
LevelEntry OwnRules(int base) {
    LevelEntry entry = LevelNumbered(base);
    entry.sceneName = "Level5";
    entry.displayName = "A level of its own";
    entry.leaderboard = "CgkIAAAAAAAAEAIQBQ";
    entry.rules.someValue = 12;
    entry.rules.requiredHoldTime = 0.9f;
    entry.rules.decreaseBy = 40;
    entry.rules.multipleValue = 70;
    entry.rules.characterTargetPos = {5, 700, 0};
    return entry;
}

class OwnRulesOnTheClassOf : public ::testing::TestWithParam<int> {};

TEST_P(OwnRulesOnTheClassOf, Level) {
    ExtraLevelForTest extra(OwnRules(GetParam()));
    LevelFixture f(5);
    LevelController& c = f.c();
    EXPECT_EQ(c.level, 5);
    EXPECT_EQ(c.rules().level, 5);
    f.Frames(1);  // the first rate step
    EXPECT_FLOAT_EQ(c.fartBar.increaseBy, 36) << "the fill step of the entry: 3 x 12";
    EXPECT_FLOAT_EQ(c.fartBar.someValue, 13);
    EXPECT_FLOAT_EQ(c.fartBar.decreaseBy, 40);
    EXPECT_FLOAT_EQ(c.multipleValue, 70);
    EXPECT_EQ(c.characterTargetPos, (engine::Vector3{5, 700, 0}));
    EXPECT_FLOAT_EQ(c.requiredHoldTime, 0.9f);

    // The quicker eye busts a push seen for 0.9 s, where the class's first level would need more.
    f.Quiet();
    c.customerIndex = 0;
    c.customerWatching = true;
    f.Down("PushBtn");
    f.RunFor(1.0);
    EXPECT_TRUE(c.gameOver) << "seen for 1 s with an eye of 0.9 s";
}

INSTANTIATE_TEST_SUITE_P(LevelRules, OwnRulesOnTheClassOf, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

} // namespace
