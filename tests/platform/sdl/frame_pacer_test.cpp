// The window's pacing on a simulated clock: 60 frames a second when frames are quick, the next
// frame at once after a slow one (never a whole period later), and no burst after a stall.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/frame_pacer.h"

namespace {

constexpr double kPeriod = sdl::FramePacer::kPeriod;

// When each frame begins, given how long each one's work takes. The schedule starts when the
// first frame (not counted) ends.
std::vector<double> FrameStarts(const std::vector<double>& work) {
    sdl::FramePacer pacer;
    std::vector<double> starts;
    double clock = 10;  // any steady clock
    clock += pacer.WaitAfterFrame(clock + 0.004) + 0.004;
    for (double w : work) {
        starts.push_back(clock);
        clock += w;
        clock += pacer.WaitAfterFrame(clock);
    }
    return starts;
}

TEST(FramePacer, QuickFramesComeSixtyASecond) {
    const std::vector<double> starts = FrameStarts(std::vector<double>(61, 0.004));
    EXPECT_NEAR(starts.back() - starts.front(), 1.0, 1e-9);
}

TEST(FramePacer, AFrameAfterASlowOneBeginsAtOnce) {
    // The second frame's work takes 20 ms: the third begins when it ends, not 16.7 ms later.
    const std::vector<double> starts = FrameStarts({0.004, 0.020, 0.004, 0.004});
    EXPECT_NEAR(starts[1] - starts[0], kPeriod, 1e-9);
    EXPECT_NEAR(starts[2] - starts[1], 0.020, 1e-9);
    EXPECT_NEAR(starts[3] - starts[2], kPeriod, 1e-9);
}

TEST(FramePacer, AStallIsNotMadeUpForWithABurst) {
    const std::vector<double> starts = FrameStarts({0.004, 0.5, 0.004, 0.004, 0.004});
    EXPECT_NEAR(starts[2] - starts[1], 0.5, 1e-9);
    EXPECT_NEAR(starts[3] - starts[2], kPeriod, 1e-9);
    EXPECT_NEAR(starts[4] - starts[3], kPeriod, 1e-9);
}

} // namespace
