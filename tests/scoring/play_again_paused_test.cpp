// Play Again after a play that ended in the same frame as a pause: the level starts afresh at
// full speed, as after every other way out of a level (found by the random-play monkey).
#include "../level/level_fixture.h"

namespace {

TEST(PlayAgain, APauseInTheFrameOfTheBustDoesNotFreezeTheNextPlay) {
    for (int level = 1; level <= 4; ++level) {
        LevelFixture f(level);
        f.Quiet();
        LevelController& c = f.c();
        c.customerWatching = true;
        if (level <= 3) c.customerIndex = 0;
        f.Down("PushBtn");
        // Pause in the frame whose meter step busts: input comes first, the meter still moves
        // on that frame's time.
        while (c.pointerDownTimerLeftCharacter + LevelFixture::kDt < c.requiredHoldTime) f.Frames(1);
        f.Click("PauseBtn");
        ASSERT_TRUE(c.gameOver) << "level " << level;
        ASSERT_EQ(f.engine.timeScale, 0.0f) << "level " << level;
        f.Frames(60);
        f.Click("PlayAgainBtn");
        LevelController& again = f.c();
        EXPECT_FALSE(again.gameOver) << "level " << level << ": the scene was loaded again";
        EXPECT_EQ(f.engine.timeScale, 1.0f) << "level " << level;
    }
}

} // namespace
