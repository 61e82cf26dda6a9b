// Quaternion routines that need trigonometry: Euler angles both ways, axis-angle,
// spherical interpolation and turning by a bounded angle. Intermediate values are doubles
// so that a round trip through Euler angles keeps float precision.
#include "engine/math.h"

#include <algorithm>
#include <cmath>

#include "engine/portable_math.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRadD = kPi / 180.0;
constexpr double kRadToDegD = 180.0 / kPi;

struct QuatD {
    double x, y, z, w;
};

QuatD Mul(QuatD a, QuatD b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatD ToD(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

Quaternion ToF(QuatD q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

QuatD NormalizedD(QuatD q) {
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-12) return {0, 0, 0, 1};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

QuatD AxisHalfTurn(double deg, double ax, double ay, double az) {
    const double half = deg * kDegToRadD * 0.5;
    const double s = portable::Sin(half);
    return {ax * s, ay * s, az * s, portable::Cos(half)};
}

// Into [0, 360). The float conversion can round a value a hair below 360 up to 360,
// which would then no longer compare near an angle just above 0; fold it to 0.
float ToDegrees360(double rad) {
    double deg = std::fmod(rad * kRadToDegD, 360.0);
    if (deg < 0) deg += 360.0;
    const float f = static_cast<float>(deg);
    return f >= 360.f ? 0.f : f;
}

} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const QuatD qx = AxisHalfTurn(xDeg, 1, 0, 0);
    const QuatD qy = AxisHalfTurn(yDeg, 0, 1, 0);
    const QuatD qz = AxisHalfTurn(zDeg, 0, 0, 1);
    return ToF(Mul(Mul(qy, qx), qz));
}

Vector3 Quaternion::EulerAngles() const {
    const QuatD q = NormalizedD(ToD(*this));
    // The entries of the rotation matrix R = Ry · Rx · Rz that the angles can be read from.
    const double r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const double r02 = 2 * (q.x * q.z + q.w * q.y);
    const double r10 = 2 * (q.x * q.y + q.w * q.z);
    const double r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const double r12 = 2 * (q.y * q.z - q.w * q.x);
    const double r20 = 2 * (q.x * q.z - q.w * q.y);
    const double r22 = 1 - 2 * (q.x * q.x + q.y * q.y);

    // R12 = -sin x; (R10, R11) = cos x · (sin z, cos z). atan2 over the pair stays accurate
    // close to ±90 where asin would not.
    const double cosX = portable::Hypot(r10, r11);
    const double x = portable::Atan2(-r12, cosX);
    double y = 0;
    double z = 0;
    if (cosX > 1e-4) {
        y = portable::Atan2(r02, r22);
        z = portable::Atan2(r10, r11);
    } else {
        // Gimbal lock: y and z turn about the same axis, so only their combination is known.
        y = portable::Atan2(-r20, r00);
    }
    return {ToDegrees360(x), ToDegrees360(y), ToDegrees360(z)};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    const double ax = axis.x, ay = axis.y, az = axis.z;
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    if (n < 1e-9) return Identity();
    return ToF(AxisHalfTurn(deg, ax / n, ay / n, az / n));
}

Quaternion Quaternion::Normalized() const { return ToF(NormalizedD(ToD(*this))); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    QuatD qa = ToD(a);
    QuatD qb = ToD(b);
    double dot = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    // q and -q are the same rotation; pick the one that makes the arc the short way round.
    if (dot < 0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        dot = -dot;
    }
    double wa = 1.0 - t;
    double wb = t;
    if (dot < 0.9999995) {
        // Away from a zero arc; very near it the weights are 1 - t and t to within rounding.
        const double theta = portable::Acos(std::min(dot, 1.0));
        const double s = portable::Sin(theta);
        wa = portable::Sin((1.0 - t) * theta) / s;
        wb = portable::Sin(t * theta) / s;
    }
    return ToF(NormalizedD({wa * qa.x + wb * qb.x, wa * qa.y + wb * qb.y, wa * qa.z + wb * qb.z,
                            wa * qa.w + wb * qb.w}));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    if (t <= 0.f) return a;
    if (t >= 1.f) return b;
    return SlerpUnclamped(a, b, t);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The relative rotation a⁻¹ b has half-angle atan2(|vector part|, |w|): accurate even for
    // tiny angles, where acos of the dot product loses everything.
    const QuatD r = Mul(ToD(Inverse(a)), ToD(b));
    const double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * portable::Atan2(v, std::fabs(r.w)) * kRadToDegD);
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

} // namespace engine
