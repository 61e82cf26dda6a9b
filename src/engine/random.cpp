// xoshiro128** (Blackman and Vigna) behind the Random facade, plus the unbiased integer
// and both-ends-inclusive float mappings. Everything here is exact integer arithmetic or
// IEEE float/double operations written one per statement, so no compiler can fuse them
// differently (fused multiply-add) on another target.
#include "engine/random.h"

#include <algorithm>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

Random::State MakeState(uint64_t seed) {
    uint64_t sm = seed;
    const uint64_t a = SplitMix64(sm);
    const uint64_t b = SplitMix64(sm);
    Random::State s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32),
                    static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32)};
    // xoshiro never leaves the all-zero state; keep it out.
    if (s[0] == 0 && s[1] == 0 && s[2] == 0 && s[3] == 0) s[0] = 1;
    return s;
}

Random::State& GlobalState() {
    static Random::State state = MakeState(0);
    return state;
}

} // namespace

void Random::Seed(uint64_t seed) { GlobalState() = MakeState(seed); }

uint32_t Random::NextU32() {
    State& s = GlobalState();
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of any int pair fits in 32 unsigned bits (at most 2^32 - 1).
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: the high word of draw × span is the value; the draws whose low
    // word falls below 2^32 mod span are the surplus that would bias it, and are drawn again.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::FloatFromDraw(uint32_t draw, float a, float b) {
    constexpr double kTop = 16777215.0;  // 2^24 - 1: the largest 24-bit draw maps to exactly 1
    const double u = static_cast<double>(draw >> 8) / kTop;
    // (1 - u)·a + u·b rather than a + u·(b - a): the second can miss b by an ulp at u = 1.
    // One operation per statement so no target fuses them into a multiply-add.
    const double fromA = (1.0 - u) * a;
    const double fromB = u * b;
    const double sum = fromA + fromB;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return std::clamp(static_cast<float>(sum), lo, hi);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return FloatFromDraw(NextU32(), minInclusive, maxInclusive);
}

float Random::Value() { return FloatFromDraw(NextU32(), 0.f, 1.f); }

Random::State Random::GetState() { return GlobalState(); }

void Random::SetState(const State& state) {
    GlobalState() = state;
    State& s = GlobalState();
    if (s[0] == 0 && s[1] == 0 && s[2] == 0 && s[3] == 0) s[0] = 1;
}

} // namespace engine
