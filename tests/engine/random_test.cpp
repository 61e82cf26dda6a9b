// Tests for the process-wide generator: reproducibility from a seed, a pinned sequence that
// must come out the same on every platform, unbiased integer ranges that never reach the
// upper bound, float ranges that reach both bounds, and which overload a call picks.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <concepts>
#include <set>
#include <vector>

namespace engine {
namespace {

// Turns "does this call compile" into a bool: a call with no viable or a tied overload makes the
// concept false instead of stopping the build, which lets the asserts below check that a call is
// refused.
template <class A, class B>
concept CanRange = requires(A a, B b) { Random::Range(a, b); };

static_assert(std::same_as<decltype(Random::Range(0, 5)), int>);
static_assert(std::same_as<decltype(Random::Range(0.f, 1.f)), float>);
// A mixed call has to say which kind of draw it means.
static_assert(!CanRange<int, float>);
static_assert(!CanRange<float, int>);
// Doubles are refused as well, so a caller writes 1.f rather than 1.0 to get a float draw.
static_assert(!CanRange<double, double>);

// Reseeds the one shared generator, so wherever it stood before is lost. A test that needs its own
// position must seed again after calling this.
std::vector<uint32_t> Draws(uint64_t seed, int n) {
    Random::Seed(seed);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::NextU32());
    return out;
}

TEST(RandomTest, SameSeedReproducesMixedSequence) {
    // Ints, floats and 32-bit draws all fit a double exactly, so the two runs can be compared with
    // plain equality. Mixing the kinds also shows that each call uses up the same amount of the
    // sequence on both runs.
    auto run = [] {
        Random::Seed(2024);
        std::vector<double> out;
        for (int i = 0; i < 500; ++i) {
            out.push_back(Random::Range(0, 10));
            out.push_back(Random::Range(-2.2f, 2.2f));
            out.push_back(Random::Value());
            out.push_back(Random::NextU32());
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

// Pinned output: a change here means recorded plays no longer replay, on any platform.
TEST(RandomTest, PinnedSequenceForSeed) {
    EXPECT_EQ(Draws(12345, 6), (std::vector<uint32_t>{0x89F4BEFDu, 0x94E95A78u, 0x7A8293BCu,
                                                      0xF0F3CCF8u, 0x4B9122D4u, 0x1E0A0912u}));
    // Reseeding rewinds to the draws pinned above, which ties the ranges to them. The first,
    // 0x89F4BEFD, is about 0.53889 of 2^32: scaled to 100 and cut down it gives 53, and across the
    // 4.4 wide float range it gives -2.2 + 2.37112 = 0.17112.
    Random::Seed(12345);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{53, 58, 47, 94, 29, 11}));
    Random::Seed(12345);
    EXPECT_FLOAT_EQ(Random::Range(-2.2f, 2.2f), 0.171119317f);
    EXPECT_FLOAT_EQ(Random::Range(-2.2f, 2.2f), 0.359417081f);
}

TEST(RandomTest, DifferentSeedsGiveDifferentSequences) {
    // 0 and 1 << 63 differ in the top bit alone, so a seed cut to 32 bits would make them equal
    // and leave the set one short.
    const std::vector<uint64_t> seeds{0, 1, 2, 42, 1ull << 63, ~0ull};
    std::set<std::vector<uint32_t>> seen;
    for (uint64_t s : seeds) seen.insert(Draws(s, 8));
    EXPECT_EQ(seen.size(), seeds.size());
}

TEST(RandomTest, StateSaveAndRestoreReplays) {
    Random::Seed(7);
    // Moves off the freshly seeded state, so that the save is taken in the middle of a sequence.
    Random::NextU32();
    const Random::State saved = Random::GetState();
    const uint32_t a = Random::NextU32();
    const int b = Random::Range(0, 1000);
    Random::SetState(saved);
    EXPECT_EQ(Random::NextU32(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

struct IntRangeCase {
    int lo, hi;
};

TEST(RandomTest, IntegerRangeCoversEveryValueAndNeverTheUpperBound) {
    // The last two cases sit against the ends of int, where arithmetic on the bounds is most
    // likely to overflow. The widest span here is 7, so 2000 draws leave practically no chance of
    // missing a value.
    const IntRangeCase cases[] = {{0, 1}, {-3, 3}, {0, 7}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random::Seed(99);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
            ASSERT_LT(v, c.hi) << c.lo << ".." << c.hi;
            seen.insert(v);
        }
        // Each value was already checked to lie in [lo, hi), so a set of hi - lo distinct values
        // must hold them all: -3..3 needs six.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.hi) - c.lo)
            << c.lo << ".." << c.hi;
    }
}

TEST(RandomTest, EmptyIntegerRangeReturnsLowerBoundWithoutDrawing) {
    // Equal, reversed, and reversed by the whole width of int, where hi - lo does not fit an int.
    for (const auto& c : {IntRangeCase{5, 5}, IntRangeCase{5, 4}, IntRangeCase{INT_MAX, INT_MIN}}) {
        Random::Seed(3);
        const Random::State before = Random::GetState();
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo);
        // An unchanged state means that an empty range does not shift the results of later draws.
        EXPECT_EQ(Random::GetState(), before);
    }
}

TEST(RandomTest, FullIntRangeReachesBothSigns) {
    Random::Seed(5);
    bool negative = false, positive = false;
    // With both signs about equally likely, 64 draws of one sign are out of the question in
    // practice, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 64; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
        ASSERT_NE(v, INT_MAX);
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

// A span of 3·2^30 is where taking the draw modulo the span is worst: the lowest third of the
// range would come up half the time. Unbiased, each third gets a third.
TEST(RandomTest, IntegerRangeIsUnbiasedForAWideSpan) {
    Random::Seed(11);
    const int lo = INT_MIN;
    const int hi = 1 << 30;  // span 3 · 2^30
    // Widened before subtracting because 3 · 2^30 is more than an int can hold. Each third is 2^30
    // wide, and the largest offset, 3 · 2^30 - 1, still divides to index 2.
    const long long third = (static_cast<long long>(hi) - lo) / 3;
    int counts[3] = {0, 0, 0};
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        const long long offset = static_cast<long long>(Random::Range(lo, hi)) - lo;
        ++counts[offset / third];
    }
    // At 30000 draws the standard deviation of a share is about 0.0027, so 0.01 leaves room for
    // chance yet is far from the 0.5, 0.25, 0.25 that a modulo would give.
    for (int c : counts) EXPECT_NEAR(static_cast<double>(c) / n, 1.0 / 3.0, 0.01);
}

TEST(RandomTest, SmallRangeIsEvenlySpread) {
    Random::Seed(13);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 6)];
    // Chi-square with 5 degrees of freedom; 20.5 is the 0.1% tail.
    double chi = 0;
    // Each face is expected 10000 times. If all six were off by 100, each would add 100 · 100 /
    // 10000 = 1, for a total of 6, well under the limit.
    for (int c : counts) chi += (c - n / 6.0) * (c - n / 6.0) / (n / 6.0);
    EXPECT_LT(chi, 20.5);
}

struct FloatRangeCase {
    float a, b;
};

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
    // Includes equal bounds, bounds given in reverse, and a range near 1e6 where neighbouring
    // floats are 0.0625 apart, so rounding could easily step past an end.
    const FloatRangeCase cases[] = {{0.f, 1.f}, {-2.2f, 2.2f}, {5.f, 5.f}, {3.f, -1.f}, {-1e-3f, 1e-3f},
                                    {1e6f, 1e6f + 1.f}};
    Random::Seed(17);
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 5000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
        }
    }
}

TEST(RandomTest, FloatMappingHitsBothBoundsExactly) {
    const FloatRangeCase cases[] = {{0.f, 1.f}, {-2.2f, 2.2f}, {0.1f, 0.7f}, {-7.5f, -0.3f},
                                    {1e-7f, 1e7f}, {3.f, -1.f}};
    for (const auto& c : cases) {
        // Exact equality is intended: a plain a + t * (b - a) can round to a neighbour of b even
        // when t is 1.
        EXPECT_EQ(Random::FloatFromDraw(0u, c.a, c.b), c.a) << c.a << ".." << c.b;
        EXPECT_EQ(Random::FloatFromDraw(0xFFu, c.a, c.b), c.a) << "low bits are not used";
        EXPECT_EQ(Random::FloatFromDraw(0xFFFFFFFFu, c.a, c.b), c.b) << c.a << ".." << c.b;
        EXPECT_EQ(Random::FloatFromDraw(0xFFFFFF00u, c.a, c.b), c.b) << c.a << ".." << c.b;
    }
    // In between the mapping climbs steadily.
    float previous = Random::FloatFromDraw(0u, -2.2f, 2.2f);
    for (uint32_t k = 1; k < 4096; ++k) {
        // The largest k gives 4095 · 2^20 + 0x1234, which still fits 32 bits, so the draws rise
        // without wrapping round.
        const float v = Random::FloatFromDraw(k * 0x00100000u + 0x1234u, -2.2f, 2.2f);
        ASSERT_GE(v, previous);
        previous = v;
    }
    // The 24 bits that count run from 0 to 0xFFFFFF and have no exact middle, hence a tolerance
    // around zero.
    EXPECT_NEAR(Random::FloatFromDraw(0x80000000u, -2.2f, 2.2f), 0.f, 1e-6f);
}

// Range and Value apply exactly that mapping to the next draw, so their ends are reachable too.
TEST(RandomTest, FloatDrawsUseTheMappingOfTheNextRawDraw) {
    Random::Seed(23);
    for (int i = 0; i < 100; ++i) {
        const Random::State s = Random::GetState();
        const uint32_t raw = Random::NextU32();
        // Rewinds so that the range call consumes the very draw just read as raw. The state is put
        // back again before Value, whose draw then moves the loop on to a new one.
        Random::SetState(s);
        ASSERT_EQ(Random::Range(-2.2f, 2.2f), Random::FloatFromDraw(raw, -2.2f, 2.2f));
        Random::SetState(s);
        ASSERT_EQ(Random::Value(), Random::FloatFromDraw(raw, 0.f, 1.f));
    }
}

TEST(RandomTest, ValueSpansTheUnitInterval) {
    Random::Seed(29);
    // Each extreme starts at the opposite end, so the values drawn have to pull it across.
    float lo = 1.f, hi = 0.f;
    double sum = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    // The chance that 100000 even draws all miss the lowest thousandth is about e^-100. The mean
    // has a standard deviation near 0.0009, so the 0.005 allowed below is more than five of them.
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.f - 1e-3f);
    EXPECT_NEAR(sum / n, 0.5, 0.005);
}

} // namespace
} // namespace engine
