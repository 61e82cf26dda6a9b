// A pause in the same frame as a way out of a level (Play Again after a bust, Restart, the end
// of the fade to the menu) never leaves the next scene frozen at time scale 0. Found by the
// random-play monkey.
#include "level_fixture.h"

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
        while (c.OnlookerNamed("pointerDownTimerLeftCharacter")->watchTimer + LevelFixture::kDt < c.requiredHoldTime) f.Frames(1);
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

namespace {

// One frame with clicks on several controls, in this order (two thumbs).
void ClickTogether(LevelFixture& f, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        engine::GameObject* o = f.Obj(name);
        f.engine.QueuePointerDown(o);
        f.engine.QueuePointerUp(o);
        f.engine.QueueClick(o);
    }
    f.Frames(1);
}

TEST(WaysOut, APauseInTheSameFrameAsAWayOutDoesNotFreezeTheNextScene) {
    for (int level = 1; level <= 4; ++level) {
        // Restart from the pause panel with the other thumb on the pause button.
        {
            LevelFixture f(level);
            f.RunFor(1);
            f.Click("PauseBtn");
            ClickTogether(f, {"RestartBtn", "PauseBtn"});
            EXPECT_EQ(f.engine.ActiveScene()->buildIndex, level);
            EXPECT_EQ(f.engine.timeScale, 1.0f) << "level " << level << ": restart";
        }
        // Back to the menu, and a pause in the frame in which the fade's second ends.
        {
            LevelFixture f(level);
            f.RunFor(1);
            f.Click("PauseBtn");
            f.Click("MainMenuBtn");
            const double left = f.engine.scaledTime;
            while (f.engine.scaledTime + LevelFixture::kDt + 1e-6 < left + 1.0) f.Frames(1);
            f.Click("PauseBtn");
            ASSERT_EQ(f.engine.ActiveScene()->buildIndex, 0) << "level " << level << ": the menu loaded";
            EXPECT_EQ(f.engine.timeScale, 1.0f) << "level " << level << ": menu";
        }
    }
}

} // namespace
