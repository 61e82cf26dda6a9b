// Rules that do not depend on the frame hold at any frame rate: a bust comes after the required
// time of farting in sight, within one frame of it, at 30, 60 and 144 frames per second.
#include "level_fixture.h"

namespace {

struct Case {
    int level;
    int index;  // customerIndex; -1 for the supervisor
    double fps;
};

TEST(FrameRate, ABustComesWithinOneFrameOfTheRequiredTimeAtAnyRate) {
    std::vector<Case> cases;
    for (double fps : {30.0, 60.0, 144.0})
        for (Case c : {Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 2, 0}, Case{4, -1, 0}}) {
            c.fps = fps;
            cases.push_back(c);
        }
    for (const Case& k : cases) {
        LevelFixture f(k.level);
        f.Quiet();
        LevelController& c = f.c();
        c.customerWatching = true;
        if (k.index >= 0) c.customerIndex = k.index;
        const double dt = 1.0 / k.fps;
        const double pressFrameStart = f.now();
        f.engine.QueuePointerDown(f.Obj("PushBtn"));
        int frames = 0;
        while (!c.gameOver && frames < 10 * static_cast<int>(k.fps)) {
            f.engine.Step(dt);
            ++frames;
        }
        ASSERT_TRUE(c.gameOver) << "level " << k.level << " at " << k.fps << " fps";
        // Farting began with the frame whose input step took the press.
        const double inSight = f.now() - pressFrameStart;
        EXPECT_GE(inSight, c.requiredHoldTime - 1e-4) << "level " << k.level << " at " << k.fps << " fps";
        EXPECT_LT(inSight, c.requiredHoldTime + dt + 1e-4) << "level " << k.level << " at " << k.fps << " fps";
        EXPECT_EQ(f.log.Count("Game Over"), 1);
    }
}

} // namespace
