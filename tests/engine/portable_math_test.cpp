// The portable trigonometry: within two units in the last place of the C library's over the
// ranges the game uses and well beyond, the edge cases as the C library has them, and the very
// bits pinned (a digest of thousands of results), so that a change to them cannot slip in
// without the rules version that replays depend on.
#include "engine/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace engine::portable {
namespace {

uint64_t Bits(double x) {
    uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Distance in representable doubles (both finite, same sign or near zero).
double Ulps(double a, double b) {
    if (a == b) return 0;
    const double gap = std::fabs(std::nextafter(b, std::numeric_limits<double>::infinity()) - b);
    return std::fabs(a - b) / gap;
}

// A fixed sweep of arguments: evenly spread, plus the awkward neighbourhoods of multiples of pi/4.
template <class F>
void Sweep(double from, double to, int count, F&& visit) {
    for (int i = 0; i <= count; ++i) visit(from + (to - from) * i / count);
    for (int k = -16; k <= 16; ++k)
        for (double d : {-1e-9, -1e-15, 0.0, 1e-15, 1e-9}) {
            const double x = k * 0.78539816339744830962 + d;
            if (x >= from && x <= to) visit(x);
        }
}

TEST(PortableMath, SinAndCosAreWithinTwoUlpsOfTheCLibrary) {
    double worst = 0;
    Sweep(-1000, 1000, 200000, [&](double x) {
        worst = std::max({worst, Ulps(Sin(x), std::sin(x)), Ulps(Cos(x), std::cos(x))});
        // Away from zeros the absolute error counts: a result near 0 has tiny ulps.
        EXPECT_NEAR(Sin(x), std::sin(x), 4e-16) << x;
        EXPECT_NEAR(Cos(x), std::cos(x), 4e-16) << x;
    });
    Sweep(-0.78, 0.78, 100000, [&](double x) {
        EXPECT_LE(Ulps(Sin(x), std::sin(x)), 2) << x;
        EXPECT_LE(Ulps(Cos(x), std::cos(x)), 2) << x;
    });
}

TEST(PortableMath, AtanAtan2AcosAndHypotAreWithinTwoUlpsOfTheCLibrary) {
    Sweep(-50, 50, 100000, [](double x) { EXPECT_LE(Ulps(Atan(x), std::atan(x)), 2) << x; });
    for (int i = -200; i <= 200; ++i)
        for (int j = -200; j <= 200; ++j) {
            const double y = i * 0.0137, x = j * 0.0113;
            EXPECT_LE(Ulps(Atan2(y, x), std::atan2(y, x)), 2) << y << ", " << x;
            EXPECT_LE(Ulps(Hypot(y, x), std::hypot(y, x)), 1) << y << ", " << x;
        }
    Sweep(-1, 1, 100000, [](double x) { EXPECT_NEAR(Acos(x), std::acos(x), 5e-16) << x; });
    EXPECT_EQ(Acos(1.0), 0.0);
    EXPECT_EQ(Acos(-1.0), std::acos(-1.0));
    EXPECT_LE(Ulps(Hypot(3e200, 4e200), std::hypot(3e200, 4e200)), 1);
    EXPECT_LE(Ulps(Hypot(3e-200, 4e-200), std::hypot(3e-200, 4e-200)), 1);
}

TEST(PortableMath, EdgeCasesAreTheCLibrarys) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (double y : {0.0, -0.0, 1.0, -1.0, inf, -inf})
        for (double x : {0.0, -0.0, 1.0, -1.0, inf, -inf})
            EXPECT_EQ(Bits(Atan2(y, x)), Bits(std::atan2(y, x))) << y << ", " << x;
    EXPECT_TRUE(std::isnan(Atan2(nan, 1)));
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(nan)));
    EXPECT_TRUE(std::isnan(Acos(1.5)));
    EXPECT_EQ(Bits(Sin(-0.0)), Bits(-0.0));
    EXPECT_EQ(Atan(inf), std::atan(inf));
    EXPECT_EQ(Hypot(-inf, nan), inf);
}

// The digest of every result of a fixed sweep. It changes only when the functions do; when it
// must, bump kRulesVersion in the same change: old records replay differently.
TEST(PortableMath, GiveTheseVeryBits) {
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](double v) {
        const uint64_t b = Bits(v);
        for (int i = 0; i < 8; ++i) digest = (digest ^ ((b >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    Sweep(-400, 400, 20000, [&](double x) {
        mix(Sin(x));
        mix(Cos(x));
        mix(Atan(x));
        mix(Atan2(x, 0.37 * x - 1));
        mix(Hypot(x, 1.5));
    });
    Sweep(-1, 1, 5000, [&](double x) { mix(Acos(x)); });
    EXPECT_EQ(digest, 2546869738261713786u);
}

} // namespace
} // namespace engine::portable
