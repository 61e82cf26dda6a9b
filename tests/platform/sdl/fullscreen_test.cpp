// A change of window mode on a real X server without a window manager (Xvfb): the window can
// not become fullscreen, and the game must go on drawing for the size the window really has,
// not the desktop's size SDL reports for it. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/global.h"
#include "engine/log.h"
#include "platform/sdl/display.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "temp_dir.h"
#include "x_server.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;

TEST(Fullscreen, WithoutAWindowManagerTheGameDrawsForTheSizeTheWindowReallyHas) {
    const std::optional<std::string> xvfb = test_x::Find("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
    test_x::XServer server(*xvfb);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    const TempDir temp("sp_fullscreen_test");
    const fs::path& dir = temp.path;
    {
#if defined(__SANITIZE_ADDRESS__)
        // A real X display brings in libdbus and libraries SDL loads and unloads itself; they
        // keep allocations to the process's end that the leak checker cannot tell from ours.
        __lsan::ScopedDisabler systemLibrariesKeepTheirs;
#endif
        engine::CaptureLogSink log;
        Global::currentLevel = 0;
        sdl::GameWindow game;
        WindowOptions options;
        options.scene = 0;
        options.prefsPath = (dir / "prefs.db").string();
        options.seed = 1;
        std::string error;
        ASSERT_EQ(game.Open(options, RegisterGameScenes, error, 1800, 400), 0) << error;
        game.Frame(1.0 / 60);
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.windowID = game.WindowId();
        f11.key.state = SDL_PRESSED;
        f11.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&f11);
        for (int i = 0; i < 45; ++i) game.Frame(1.0 / 60);

        int w = 0, h = 0, onScreenW = 0, onScreenH = 0, outW = 0, outH = 0;
        SDL_GetWindowSize(game.window(), &w, &h);
        ASSERT_TRUE(sdl::WindowSizeOnScreen(game.window(), onScreenW, onScreenH));
        SDL_GetRendererOutputSize(game.sdlRenderer(), &outW, &outH);
        EXPECT_EQ(onScreenW, 1800) << "no window manager: the window stays as it was";
        EXPECT_EQ(onScreenH, 400);
        EXPECT_EQ(w, onScreenW);
        EXPECT_EQ(h, onScreenH);
        EXPECT_EQ(outW, onScreenW) << "the frame is drawn for the window it lands in";
        EXPECT_EQ(outH, onScreenH);
        EXPECT_TRUE(log.Contains("Fullscreen did not happen (no window manager?): the window stays 1800 x 400"));
    }
}

} // namespace
