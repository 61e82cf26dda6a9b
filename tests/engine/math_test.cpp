// Tests for the math helpers: the rotation conventions (axis directions, Z-X-Y Euler order,
// angles reported in [0, 360)), spherical interpolation the short way round, and the
// scalar and vector steps that movers and turners rely on to land exactly on their goal.
#include "engine/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation: q and -q are equal as rotations.
void ExpectSameRotation(Quaternion a, Quaternion b, float tolDeg = 1e-3f) {
    EXPECT_LT(Quaternion::Angle(a, b), tolDeg) << "(" << a.x << "," << a.y << "," << a.z << "," << a.w
                                               << ") vs (" << b.x << "," << b.y << "," << b.z << ","
                                               << b.w << ")";
}

float AngleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.f);
    return std::fmin(d, 360.f - d);
}

struct RotateCase {
    Vector3 euler, v, expected;
};

// Left-handed, y up, z forward: +z turns right into up, +y turns forward into right,
// +x turns up into forward. The two-axis rows tell the orders apart: Z first, then X, then Y.
TEST(QuaternionTest, EulerRotatesAxesByEngineConvention) {
    const RotateCase cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, -90}, {0, 1, 0}, {1, 0, 0}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // Z before X
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},   // X before Y
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // Z before Y
        {{0, 0, 180}, {2, 3, 4}, {-2, -3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.v, c.expected);
    }
}

TEST(QuaternionTest, EulerIsYawOfPitchOfRoll) {
    const Vector3 v{0.3f, -1.2f, 2.5f};
    for (const Vector3 e : {Vector3{30, 45, 60}, Vector3{-20, 170, 5}, Vector3{75, -100, 300}}) {
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::Forward());
        ExpectNear(Quaternion::Euler(e) * v, composed * v, 1e-5f);
        // Composition order: (a * b) * v == a * (b * v).
        const Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(10, 20, 30);
        ExpectNear((a * b) * v, a * (b * v), 1e-5f);
    }
}

// Canonical angles (x within ±90, expressed in [0, 360)) come back as they went in.
TEST(QuaternionTest, EulerAnglesRoundTripsAwayFromGimbalLock) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},     {45, 0, 0},    {0, 270, 0},
                             {0, 0, 270},   {350, 10, 359},   {80, 200, 300}, {280, 45, 135},
                             {300, 359.5f, 0.5f}, {89, 1, 2}, {271, 181, 91}, {5, 355, 180}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Vector3 back = Quaternion::Euler(e).EulerAngles();
        EXPECT_LT(AngleGap(back.x, e.x), 1e-3f);
        EXPECT_LT(AngleGap(back.y, e.y), 1e-3f);
        EXPECT_LT(AngleGap(back.z, e.z), 1e-3f);
    }
}

// Any angles, gimbal lock included, give back the same rotation, reported in [0, 360).
TEST(QuaternionTest, EulerAnglesRebuildTheSameRotation) {
    const Vector3 cases[] = {{100, 30, 40}, {180, 0, 0}, {-45, -90, -10}, {90, 30, 0},
                             {270, 10, 20}, {-90, 0, 45}, {720, -720, 1080}, {0, 0, -1e-7f}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.f);
            EXPECT_LT(a, 360.f);
        }
        ExpectSameRotation(Quaternion::Euler(back), q, 1e-2f);
    }
}

// A turn a hair short of 0 must not report 360: a turner comparing angles would never stop.
TEST(QuaternionTest, EulerAnglesNeverReport360) {
    for (float deg : {-1e-5f, -1e-6f, -1e-7f, -1e-9f, 360.f, 720.f}) {
        const Vector3 e = Quaternion::AngleAxis(deg, Vector3::Forward()).EulerAngles();
        EXPECT_LT(e.z, 360.f) << deg;
        EXPECT_GE(e.z, 0.f) << deg;
    }
    EXPECT_FLOAT_EQ(Quaternion::AngleAxis(-90, Vector3::Forward()).EulerAngles().z, 270.f);
}

TEST(QuaternionTest, AngleAxisMatchesEulerAndIgnoresAxisLength) {
    ExpectSameRotation(Quaternion::AngleAxis(90, {0, 0, 5}), Quaternion::Euler(0, 0, 90));
    ExpectSameRotation(Quaternion::AngleAxis(-30, {0, 2, 0}), Quaternion::Euler(0, -30, 0));
    const Quaternion none = Quaternion::AngleAxis(45, {0, 0, 0});
    EXPECT_EQ(none.w, 1.f);
    EXPECT_EQ(none.x, 0.f);
}

TEST(QuaternionTest, SlerpEndsAndMiddle) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(40, 80, 120);
    const Quaternion at0 = Quaternion::Slerp(a, b, 0.f);
    const Quaternion at1 = Quaternion::Slerp(a, b, 1.f);
    EXPECT_TRUE(at0.x == a.x && at0.y == a.y && at0.z == a.z && at0.w == a.w);
    EXPECT_TRUE(at1.x == b.x && at1.y == b.y && at1.z == b.z && at1.w == b.w);
    // t is held in [0, 1].
    const Quaternion past = Quaternion::Slerp(a, b, 2.5f);
    EXPECT_TRUE(past.x == b.x && past.w == b.w);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.f), a);

    ExpectSameRotation(Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 0, 90), 0.5f),
                       Quaternion::Euler(0, 0, 45));
    // Halfway is as far from each end, at half the whole angle.
    const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(a, mid), Quaternion::Angle(a, b) / 2, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(mid, b), Quaternion::Angle(a, b) / 2, 1e-3f);
}

TEST(QuaternionTest, SlerpTakesTheShortWayRound) {
    // From 0 to 350 about z is a 10 degree turn backwards, not 350 forwards.
    const Quaternion mid = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 0, 350), 0.5f);
    EXPECT_NEAR(mid.EulerAngles().z, 355.f, 1e-3f);
    // q and -q are one rotation: nothing to turn.
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    const Quaternion negQ{-q.x, -q.y, -q.z, -q.w};
    ExpectSameRotation(Quaternion::Slerp(q, negQ, 0.5f), q);
    ExpectSameRotation(Quaternion::Slerp(Quaternion::Euler(0, 0, 170), Quaternion::Euler(0, 0, -170), 0.5f),
                       Quaternion::Euler(0, 0, 180));
}

TEST(QuaternionTest, SlerpUnclampedExtrapolates) {
    ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::Euler(0, 0, 40), 1.5f),
                       Quaternion::Euler(0, 0, 60));
    ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::Euler(0, 0, 40), -0.5f),
                       Quaternion::Euler(0, 0, -20));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0, 90)), 90.f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 350)), 20.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 180, 0)), 180.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Up())), 0.01f, 1e-4f);
    const Quaternion q = Quaternion::Euler(1, 2, 3);
    EXPECT_NEAR(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.f, 1e-3f);
}

TEST(QuaternionTest, RotateTowardsStepsThenLandsExactly) {
    const Quaternion to = Quaternion::Euler(0, 0, 90);
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::Identity(), to, 30), Quaternion::Euler(0, 0, 30));
    const Quaternion landed = Quaternion::RotateTowards(Quaternion::Euler(0, 0, 80), to, 30);
    EXPECT_TRUE(landed.x == to.x && landed.y == to.y && landed.z == to.z && landed.w == to.w);
}

// How a turner uses these: each frame it slerps toward its target by frame time × 120
// (held at 1) and stops once the Euler angles of both agree, the squared differences summing
// below 0.0001. It must stop, at any frame rate, whichever side of 0 it approaches from.
TEST(QuaternionTest, TurnerBySlerpStopsOnItsTarget) {
    struct TurnCase {
        float fromDeg, toDeg, dt;
    };
    const TurnCase cases[] = {{0, -90, 1 / 60.f},  {170, -170, 1 / 30.f}, {10, 0, 1 / 240.f},
                              {-10, 0, 1 / 240.f}, {0, 135, 1 / 200.f},  {-45, -0.001f, 1 / 480.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromDeg << " -> " << c.toDeg << " at dt " << c.dt);
        Quaternion rotation = Quaternion::AngleAxis(c.fromDeg, Vector3::Forward());
        const Quaternion target = Quaternion::AngleAxis(c.toDeg, Vector3::Forward());
        int frames = 0;
        bool stopped = false;
        while (!stopped && frames < 1000) {
            ++frames;
            rotation = Quaternion::Slerp(rotation, target, std::fmin(c.dt * 120.f, 1.f));
            const Vector3 d = rotation.EulerAngles() - target.EulerAngles();
            stopped = d.SqrMagnitude() < 0.0001f;
        }
        EXPECT_TRUE(stopped);
        if (c.dt * 120.f >= 1.f) {
            EXPECT_EQ(frames, 1);
        }
    }
}

TEST(VectorTest, MoveTowardsStepsThenLandsExactly) {
    struct Case {
        Vector3 from, to;
        float maxDelta;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {0, 3, 4}, 2.5f, {0, 1.5f, 2}},
        {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, 100, {0.4f, 0.5f, 0.6f}},
        {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, -1, {-1, 0, 0}},
    };
    for (const auto& c : cases) ExpectNear(Vector3::MoveTowards(c.from, c.to, c.maxDelta), c.expected, 1e-6f);
    // Within reach the result is the target bit for bit, so a mover can test == to arrive.
    EXPECT_EQ(Vector3::MoveTowards({0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, 100), (Vector3{0.4f, 0.5f, 0.6f}));
    // A mover stepping each frame reaches its goal exactly and stays there.
    Vector3 p{-3.3f, 1.7f, 0};
    const Vector3 goal{2.9f, -0.4f, 0};
    int frames = 0;
    while (p != goal && frames < 1000) {
        p = Vector3::MoveTowards(p, goal, 0.37f);
        ++frames;
    }
    EXPECT_EQ(p, goal);
    EXPECT_EQ(frames, static_cast<int>(std::ceil(Vector3::Distance({-3.3f, 1.7f, 0}, goal) / 0.37f)));
}

TEST(VectorTest, LerpIsClamped) {
    const Vector3 a{0, 10, -4}, b{10, 20, 4};
    EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
    ExpectNear(Vector3::Lerp(a, b, 0.25f), {2.5f, 12.5f, -2});
    EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 8}, 5), (Vector2{4, 8}));
}

TEST(VectorTest, ProductsAndLength) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.f);
    ExpectNear(Vector3{3, 4, 0}.Normalized(), {0.6f, 0.8f, 0});
    EXPECT_EQ(Vector3{}.Normalized(), Vector3{});
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.f);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.f);
    EXPECT_NE((Vector3{1, 2, 3}), (Vector3{1, 2, 3.0001f}));
}

TEST(ScalarTest, ClampLerpMoveTowards) {
    struct Case {
        float got, expected;
    };
    const Case cases[] = {
        {Clamp(5, 0, 3), 3},          {Clamp(-1, 0, 3), 0},       {Clamp(2, 0, 3), 2},
        {Clamp01(1.5f), 1},           {Clamp01(-0.5f), 0},        {Lerp(2, 4, 0.5f), 3},
        {Lerp(2, 4, 7), 4},           {Lerp(2, 4, -7), 2},        {MoveTowards(0, 10, 3), 3},
        {MoveTowards(10, 0, 3), 7},   {MoveTowards(0, 2, 3), 2},  {MoveTowards(0.1f, 0.7f, 1), 0.7f},
        {MoveTowards(5, 5, 0), 5},    {MoveTowards(0, 1, -1), -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(ScalarTest, Approximately) {
    EXPECT_TRUE(Approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(Approximately(0.f, 0.f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Approximately(1.f, 1.0001f));
    EXPECT_FALSE(Approximately(0.f, 1e-30f));
}

TEST(ColorTest, DefaultIsOpaqueWhiteAndEqualityIsExact) {
    EXPECT_EQ(Color{}, (Color{1, 1, 1, 1}));
    EXPECT_NE((Color{0.5f, 0.5f, 0.5f, 1}), Color{});
    EXPECT_NE((Color{1, 1, 1, 0.999f}), Color{});
}

} // namespace
} // namespace engine
