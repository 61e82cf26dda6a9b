// The browser build's stand-in for floating-point to_chars (its C++ library has none) must write
// the very bytes the desktop's library writes, or the page's traces and records would differ
// from the desktop's: held here against this library's own to_chars.
#include "../../web/compat/shortest_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

template <class T>
std::string Native(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::string Compat(T v) {
    char buf[400];
    const int n = sp_shortest::Format(buf, sizeof buf, v, sizeof(T) == sizeof(float) ? 9 : 17);
    return n < 0 ? std::string("<too long>") : std::string(buf, static_cast<size_t>(n));
}

TEST(ShortestNumber, WritesWhatToCharsWrites) {
    for (double v : {0.0, -0.0, 1.0, -1.0, 100.0, 300.0, 1e20, 1e21, 1e22, 123456.0, 1234567.0, 0.1, 0.0001, 0.00012,
                     1.5e-7, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 1.0 / 3, 60.0, 0.016666666666666666,
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(Compat(v), Native(v)) << Native(v);
    for (float v : {0.0f, 100.0f, 300.0f, 0.1f, 1e-5f, 3.4028235e38f, 1.0f / 3, 1e10f})
        EXPECT_EQ(Compat(v), Native(v)) << Native(v);
}

TEST(ShortestNumber, WritesWhatToCharsWritesForRandomBitsAndRoundNumbers) {
    uint64_t state = 88172645463325252ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 10; ++i) {
        uint64_t bits = next();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        if (d != d || d - d != 0) continue;
        const uint32_t low = static_cast<uint32_t>(bits);
        float f = 0;
        std::memcpy(&f, &low, sizeof f);
        // Numbers a game writes: short decimals and whole numbers of every size.
        const double round = static_cast<double>(static_cast<int64_t>(next() % 2000001) - 1000000) /
                             static_cast<double>(uint64_t{1} << (next() % 12));
        for (double v : {d, round, round * 1e-6, round * 1e12})
            if (Compat(v) != Native(v)) {
                ADD_FAILURE() << Native(v) << " written as " << Compat(v);
                ++mismatches;
            }
        if (f == f && f - f == 0 && Compat(f) != Native(f)) {
            ADD_FAILURE() << Native(f) << " (float) written as " << Compat(f);
            ++mismatches;
        }
    }
}

} // namespace
