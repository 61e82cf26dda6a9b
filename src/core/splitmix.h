// splitmix64: the random players' own generator (the monkey's, the soak's), apart from the
// game's, so that what they choose never changes the numbers the game draws.
#pragma once
#include <cstddef>
#include <cstdint>

class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    size_t Below(size_t n) { return static_cast<size_t>(Unit() * static_cast<double>(n)); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t state;
};
