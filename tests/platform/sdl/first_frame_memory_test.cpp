// A scene's first frame draws its drafts enlarged with the renderer's temporaries kept in the
// heap, one band's pages reused by the next; once it is drawn, a picture-sized block has a
// mapping of its own again, returned to the system when it is freed.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/renderer.h"
#include "platform/sdl/shot.h"
#include "platform/sdl/window_app.h"
#include "temp_dir.h"

namespace {

TEST(FirstFrameMemory, OnceTheDraftsAreDrawnAPictureSizedBlockIsMappedApartAgain) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator is not glibc's";
#endif
    test_shot::UseHeadlessDrivers();
    const TempDir temp("sp_first_frame");
    sdl::GameWindow game;
    std::string error;
    ASSERT_EQ(test_shot::OpenQuietWindow(game, 0, temp.File("prefs.db"), 480, 270, error), 0) << error;
    game.Frame(1.0 / 60);
    bool drafts = false;
    for (const auto& p : game.renderer().Pictures()) drafts = drafts || p.smaller;
    ASSERT_TRUE(drafts) << "a first start's first frame drew no drafts: this shows nothing";
    const size_t mappedBefore = mallinfo2().hblks;
    void* block = std::malloc(size_t{512} << 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1) << "a picture-sized block came from the heap";
    std::free(block);
}

} // namespace
