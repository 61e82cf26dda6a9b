// The process-wide random number generator that all game logic draws from.
// One seed reproduces a whole play on every platform and compiler: the generator
// (xoshiro128**, seeded through splitmix64) and the mapping to ranges are our own integer and
// IEEE arithmetic, never the standard library's distributions, whose output varies by vendor.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Static facade over one generator state. Before any Seed call the state is that of Seed(0),
// so an unseeded run is reproducible too; the app seeds from the clock for real play.
//
// Overloads: Range(int, int) and Range(float, float). A call whose two arguments are one int
// and one float (Range(0, 2.5f)), or two doubles, is ambiguous and does not compile: say which
// kind of draw you mean. Other integer types resolve to the int version by the usual rules.
class Random {
public:
    using State = std::array<uint32_t, 4>;

    static void Seed(uint64_t seed);

    /// Uniform integer in [minInclusive, maxExclusive), without modulo bias.
    /// When maxExclusive <= minInclusive returns minInclusive and draws nothing.
    static int Range(int minInclusive, int maxExclusive);

    /// Uniform float in [minInclusive, maxInclusive]; both bounds are reachable.
    /// Bounds given the other way round draw from the same interval.
    static float Range(float minInclusive, float maxInclusive);

    /// Uniform float in [0, 1], both ends included.
    static float Value();

    /// The next raw 32 bits.
    static uint32_t NextU32();

    /// The mapping Range(float, float) applies to one raw draw: the top 24 bits spread
    /// evenly over [a, b], 0 giving exactly a and all ones exactly b. Exposed for tests.
    static float FloatFromDraw(uint32_t draw, float a, float b);

    /// Save and restore the generator, e.g. to draw without disturbing a recorded play.
    static State GetState();
    static void SetState(const State& state);
};

} // namespace engine
