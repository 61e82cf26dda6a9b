// The picture workers are as many as the cores the game may run on, not as the machine has: a
// game kept to two cores that started eight workers made its first frame wait on all of them.
#include "platform/sdl/svg_raster.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

#if defined(__linux__)
TEST(UsableCores, CountsOnlyTheCoresTheThreadMayRunOn) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(sdl::UsableCores(), CPU_COUNT(&all));

    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int kept = sdl::UsableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(kept, 1);
}
#endif

} // namespace
