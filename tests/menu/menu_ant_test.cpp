// Tests of the ant on the menu page, on the simulated clock at several frame rates: it stops
// exactly on each waypoint, faces the next one before it walks on, walks at its speed, stops
// for good at the last waypoint and starts afresh only with a new menu; turns end in one frame
// up to 120 frames per second and also finish across north at higher rates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "menu/menu_fixture.h"

using namespace engine;

namespace {

// Where the ant faces: its picture looks up (+y) at rotation 0.
Vector3 Facing(const Transform& ant) { return (ant.rotation() * Vector3::Up()).Normalized(); }

TEST(MenuAnt, WalksThePathOnceStoppingOnEachWaypointAtEveryFrameRate) {
    for (double fps : {30.0, 60.0, 120.0, 144.0, 240.0}) {
        SCOPED_TRACE(fps);
        MenuFixture f({}, false, fps);
        StartMenu& m = f.menu();
        Transform& ant = *m.antObj;
        const size_t count = m.wayPoints.size();
        ASSERT_GE(count, 2u);
        ASSERT_EQ(ant.parent(), m.wayPoints[0]->parent()) << "one parent for the ant and its path";

        float length = (m.wayPoints[0]->localPosition - ant.localPosition).Magnitude();
        for (size_t i = 1; i < count; ++i)
            length += (m.wayPoints[i]->localPosition - m.wayPoints[i - 1]->localPosition).Magnitude();

        size_t arrivals = 0;
        bool facingToCheck = false;
        double stoppedAt = -1;
        while (f.now() < 120 && stoppedAt < 0) {
            f.Frames(1);
            if (m.waypointNumber != static_cast<int>(arrivals)) {
                // Arrived, and in that frame it stands exactly on the waypoint it walked to.
                ASSERT_LT(arrivals, count);
                const Vector3 on = m.wayPoints[arrivals]->localPosition;
                EXPECT_LT((ant.localPosition - on).SqrMagnitude(), 1e-4f) << "waypoint " << arrivals;
                ++arrivals;
                EXPECT_EQ(m.waypointNumber, static_cast<int>(arrivals % count));
                if (arrivals == count) stoppedAt = f.now();
                facingToCheck = arrivals < count;
            }
            if (facingToCheck && !m.rotateObj) {
                // Done turning: it faces where it walks next, and walks on.
                const Vector3 to = (m.wayPoints[arrivals]->position() - ant.position()).Normalized();
                EXPECT_GT(Vector3::Dot(Facing(ant), to), 0.9999f) << "toward waypoint " << arrivals;
                EXPECT_TRUE(m.moveAnt);
                facingToCheck = false;
            }
        }
        ASSERT_EQ(arrivals, count);
        // 80 units a second, plus a few frames of turning at each waypoint.
        EXPECT_GE(stoppedAt, length / 80 - 1e-3);
        EXPECT_LE(stoppedAt, length / 80 + 0.5);

        // Stopped for good on the last waypoint.
        const Vector3 last = ant.localPosition;
        EXPECT_LT((last - m.wayPoints[count - 1]->localPosition).SqrMagnitude(), 1e-4f);
        f.RunFor(10);
        EXPECT_EQ(ant.localPosition, last);
        EXPECT_FALSE(m.moveAnt);
        EXPECT_FALSE(m.rotateObj);
        EXPECT_EQ(m.waypointNumber, 0);

        // A new visit of the menu walks the path again from the start.
        f.engine.LoadScene(0);
        f.Frames(2);
        EXPECT_TRUE(f.menu().moveAnt);
        EXPECT_GT((f.menu().antObj->localPosition - last).SqrMagnitude(), 1.0f);
    }
}

TEST(MenuAnt, ATurnEndsInOneFrameUpTo120FramesASecondAndAlwaysEnds) {
    struct Case { double fps; float fromDegrees; float toDegrees; int maxFrames; };
    const std::vector<Case> cases = {
        {30, 0, 90, 1},    {60, 0, 90, 1},    {120, 0, 90, 1},   {60, 350, 0, 1},
        {144, 0, 90, 20},  {240, 0, 90, 20},  {240, 350, 0, 20},  // across north, from either side
        {240, 10, 359.5f, 20}, {1000, 180, 0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, " << c.fromDegrees << " to " << c.toDegrees);
        MenuFixture f({}, false, c.fps);
        f.Frames(1);
        StartMenu& m = f.menu();
        m.antObj->localRotation = Quaternion::Euler(0, 0, c.fromDegrees);
        m.targetRotation = Quaternion::Euler(0, 0, c.toDegrees);
        m.moveAnt = false;
        m.rotateObj = true;
        int frames = 0;
        while (m.rotateObj && frames < 1000) {
            f.Frames(1);
            ++frames;
        }
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_TRUE(m.moveAnt);
        EXPECT_LT(Quaternion::Angle(m.antObj->rotation(), m.targetRotation), 0.05f);
    }
}

} // namespace
