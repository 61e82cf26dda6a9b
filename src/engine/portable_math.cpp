// fdlibm's kernels (Sun Microsystems, freely redistributable) in plain double arithmetic: a
// Cody-Waite reduction by pi/2 for sin and cos (exact for the angles a game turns by; beyond
// 2^20 pi/2 it loses accuracy, never determinism), the minimax polynomials of k_sin, k_cos and
// s_atan, and atan2's quadrants.
#include "engine/portable_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine::portable {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735317720e-16;
constexpr double kPiOver2 = 1.57079632679489655800e+00;
constexpr double kPiOver2Lo = 6.12323399573676603587e-17;

bool IsFinite(double x) { return x - x == 0; }  // false for inf and NaN, with no library call
bool SignBit(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits >> 63) != 0;
}

// sin(x + y) for |x| <= pi/4, y the tail of the reduced argument.
double KernelSin(double x, double y) {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) for |x| <= pi/4.
double KernelCos(double x, double y) {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    const double z = x * x;
    double w = z * z;
    const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    const double hz = 0.5 * z;
    w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// x = n pi/2 + (hi + lo), |hi + lo| <= about pi/4; returns n mod 4.
int ReduceByHalfPi(double x, double& hi, double& lo) {
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double P1 = 1.57079632673412561417e+00;
    constexpr double P2 = 6.07710050630396597660e-11, P2t = 2.02226624879595063154e-21;
    const double n = std::floor(x * kTwoOverPi + 0.5);
    // Two steps of the three-part pi/2: exact products while |n| < 2^20.
    double r = x - n * P1;  // P1t, the rest of pi/2, is P2 + P2t
    const double t = r;
    double w = n * P2;
    r = t - w;
    w = n * P2t - ((t - r) - w);
    hi = r - w;
    lo = (r - hi) - w;
    const double quadrant = n - 4.0 * std::floor(n * 0.25);
    return static_cast<int>(quadrant);
}

} // namespace

double Sin(double x) {
    if (!IsFinite(x)) return kNaN;
    if (std::fabs(x) <= 7.85398163397448278999e-01) return x == 0 ? x : KernelSin(x, 0);
    double hi = 0, lo = 0;
    switch (ReduceByHalfPi(x, hi, lo)) {
    case 0: return KernelSin(hi, lo);
    case 1: return KernelCos(hi, lo);
    case 2: return -KernelSin(hi, lo);
    default: return -KernelCos(hi, lo);
    }
}

double Cos(double x) {
    if (!IsFinite(x)) return kNaN;
    if (std::fabs(x) <= 7.85398163397448278999e-01) return KernelCos(x, 0);
    double hi = 0, lo = 0;
    switch (ReduceByHalfPi(x, hi, lo)) {
    case 0: return KernelCos(hi, lo);
    case 1: return -KernelSin(hi, lo);
    case 2: return -KernelCos(hi, lo);
    default: return KernelSin(hi, lo);
    }
}

double Atan(double x) {
    constexpr double kHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01, 9.82793723247329054082e-01,
                              1.57079632679489655800e+00};
    constexpr double kLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17, 1.39033110312309984516e-17,
                              6.12323399573676603587e-17};
    constexpr double aT[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
                             -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                             6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
                             -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    if (x != x) return x;
    const bool negative = SignBit(x);
    double a = std::fabs(x);
    if (a >= 7.3786976294838206464e19) return negative ? -(kHi[3] + kLo[3]) : kHi[3] + kLo[3];  // 2^66
    int id = -1;
    if (a < 0.4375) {
        if (a < 3.7252902984e-09) return x;  // 2^-28: atan(x) is x to the last bit
    } else if (a < 0.6875) {
        id = 0;
        a = (2.0 * a - 1.0) / (2.0 + a);
    } else if (a < 1.1875) {
        id = 1;
        a = (a - 1.0) / (a + 1.0);
    } else if (a < 2.4375) {
        id = 2;
        a = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        id = 3;
        a = -1.0 / a;
    }
    const double z = a * a;
    const double w = z * z;
    const double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) {
        const double r = a - a * (s1 + s2);
        return negative ? -r : r;
    }
    const double r = kHi[id] - ((a * (s1 + s2) - kLo[id]) - a);
    return negative ? -r : r;
}

double Atan2(double y, double x) {
    if (x != x || y != y) return x + y;
    if (x == 1.0) return Atan(y);
    const bool yNegative = SignBit(y);
    const bool xNegative = SignBit(x);
    if (y == 0) {
        if (!xNegative) return y;                // +-0
        return yNegative ? -kPi - kPiLo : kPi + kPiLo;
    }
    if (x == 0) return yNegative ? -kPiOver2 - kPiOver2Lo : kPiOver2 + kPiOver2Lo;
    if (!IsFinite(x)) {
        if (!IsFinite(y)) {
            const double quarter = 0.25 * kPi, threeQuarters = 0.75 * kPi;
            const double r = xNegative ? threeQuarters : quarter;
            return yNegative ? -r : r;
        }
        const double r = xNegative ? kPi + kPiLo : 0.0;
        return yNegative ? -r : r;
    }
    if (!IsFinite(y)) return yNegative ? -kPiOver2 - kPiOver2Lo : kPiOver2 + kPiOver2Lo;
    const double ratio = std::fabs(y / x);
    double z = 0;
    if (!IsFinite(ratio) || ratio > 1.8014398509481984e16)  // |y/x| > 2^54
        z = kPiOver2 + 0.5 * kPiLo;
    else if (xNegative && ratio < 1.0842021724855044e-19)  // |y/x| < 2^-63 with x < 0
        z = 0.0;
    else
        z = Atan(ratio);
    if (!xNegative) return yNegative ? -z : z;
    return yNegative ? (z - kPiLo) - kPi : kPi - (z - kPiLo);
}

double Acos(double x) {
    if (x != x || x > 1.0 || x < -1.0) return kNaN;
    // Half the angle whose tangent is sqrt(1-x)/sqrt(1+x): 1 - x is exact near 1, where acos
    // is steepest.
    return 2.0 * Atan2(std::sqrt(1.0 - x), std::sqrt(1.0 + x));
}

double Hypot(double x, double y) {
    x = std::fabs(x);
    y = std::fabs(y);
    if (!IsFinite(x) || !IsFinite(y)) return (x == std::numeric_limits<double>::infinity() ||
                                              y == std::numeric_limits<double>::infinity())
                                                 ? std::numeric_limits<double>::infinity()
                                                 : kNaN;
    const double big = x > y ? x : y;
    if (big == 0) return 0;
    // Scaled by a power of two (exact) where the squares would overflow or vanish.
    double scale = 1;
    if (big > 1e150) scale = 0x1p-600;
    else if (big < 1e-150) scale = 0x1p600;
    const double a = x * scale, b = y * scale;
    return std::sqrt(a * a + b * b) / scale;
}

} // namespace engine::portable
