// Small value types and helpers for positions, rotations and colours.
// Conventions follow the common game engines: left-handed, y up, z forward, angles in degrees,
// Euler angles applied Z, then X, then Y. Vectors and scalars are header-only; the
// quaternion routines that need trigonometry live in math.cpp.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

// ---- Scalars -------------------------------------------------------------------------------

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

/// v held between lo and hi (lo wins when lo > hi, as a plain if-chain does).
constexpr float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

/// a to b by t, with t held in [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

/// One step of at most maxDelta from current toward target; target itself once within reach.
/// A negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// Equal within a relative 1e-6 (absolute for values near zero): for comparing results of
/// float arithmetic, not for replacing exact equality where exactness is meant.
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::min() * 8.f);
}

// ---- Vector2 -------------------------------------------------------------------------------

/// A point or direction on the screen plane. Plain value; == is exact.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Unit length, or zero for a vector too short to have a direction.
    Vector2 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        const float c = Clamp01(t);
        return {a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        const Vector2 to = target - current;
        const float sqr = to.SqrMagnitude();
        if (sqr == 0.f || (maxDelta >= 0.f && sqr <= maxDelta * maxDelta)) return target;
        return current + to / std::sqrt(sqr) * maxDelta;
    }
};

// ---- Vector3 -------------------------------------------------------------------------------

/// A point or direction in the world. Plain value; == is exact.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }

    /// Lifts a screen-plane point into the world at depth z.
    static constexpr Vector3 FromVector2(Vector2 v, float z = 0) { return {v.x, v.y, z}; }
    constexpr Vector2 XY() const { return {x, y}; }

    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit length, or zero for a vector too short to have a direction.
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        const float c = Clamp01(t);
        return {a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c, a.z + (b.z - a.z) * c};
    }
    /// A step of at most maxDelta along the straight line to target; target itself once
    /// within reach, so a mover lands exactly on its goal. A negative maxDelta moves away.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 to = target - current;
        const float sqr = to.SqrMagnitude();
        if (sqr == 0.f || (maxDelta >= 0.f && sqr <= maxDelta * maxDelta)) return target;
        return current + to / std::sqrt(sqr) * maxDelta;
    }
};

// ---- Quaternion ----------------------------------------------------------------------------

/// A rotation. Products compose right to left: (a * b) * v rotates v by b first, then by a.
/// The routines expect unit quaternions, which every constructor here returns.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    /// Rotation by zDeg about z, then xDeg about x, then yDeg about y (q = qy * qx * qz).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    /// The Euler angles that rebuild this rotation, each in [0, 360). At gimbal lock
    /// (x = ±90) the whole turn about the vertical is reported in y and z is 0.
    Vector3 EulerAngles() const;

    /// Rotation by deg about axis (any length; a zero axis gives the identity).
    static Quaternion AngleAxis(float deg, Vector3 axis);

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    Quaternion Normalized() const;

    /// Spherical interpolation along the shorter arc; t held in [0, 1], and exactly a at 0
    /// and exactly b at 1 so a turn that finishes compares equal to its target.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// As Slerp but t is not held, so it extrapolates past either end.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// The angle in degrees of the rotation that takes a to b, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    /// Turns from toward to by at most maxDegreesDelta; to itself once within reach.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }

    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v + w*t + u × t with t = 2 (u × v), u the vector part: the sandwich q v q⁻¹ unrolled.
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = Vector3::Cross(u, v) * 2.f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
};

// ---- Color ---------------------------------------------------------------------------------

/// An RGBA colour with components from 0 to 1; the default is opaque white (no tint).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend constexpr bool operator==(Color p, Color q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
    friend constexpr bool operator!=(Color p, Color q) { return !(p == q); }
};

} // namespace engine
