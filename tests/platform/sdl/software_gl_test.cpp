// On a display whose OpenGL rasterises on the CPU (Xvfb's is Mesa's llvmpipe, as on a VM or a
// machine without a GPU driver) the window draws with SDL's software renderer, which costs a
// fraction of it, and never loads that OpenGL itself; a renderer the player names in
// SDL_RENDER_DRIVER is kept. Skipped where Xvfb
// is not installed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/log.h"
#include "platform/sdl/display.h"
#include "platform/sdl/shot.h"
#include "platform/sdl/window_app.h"
#include "temp_dir.h"
#include "x_server.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct Opened {
    std::string renderer;  // SDL's name for the one the window ended with
    bool said = false;     // the log told why it is the software one
    bool rasteriserLoaded = false;  // a Mesa driver or LLVM is mapped into this process
};

bool RasteriserLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("_dri.so") != std::string::npos || line.find("libLLVM") != std::string::npos) return true;
    return false;
}

// Opens the game's window on a fresh Xvfb with SDL_RENDER_DRIVER as given (null: unset).
std::optional<Opened> OpenOnXvfb(const char* renderDriver) {
    const std::optional<std::string> xvfb = test_x::Find("Xvfb");
    if (!xvfb) return std::nullopt;
    test_x::XServer server(*xvfb);
    EXPECT_FALSE(server.display.empty()) << "Xvfb did not start";
    if (server.display.empty()) return std::nullopt;
    if (renderDriver) setenv("SDL_RENDER_DRIVER", renderDriver, 1);
    const TempDir temp("sp_software_gl_test");
    Opened opened;
    {
#if defined(__SANITIZE_ADDRESS__)
        // The X and GL libraries keep allocations to the process's end.
        __lsan::ScopedDisabler systemLibrariesKeepTheirs;
#endif
        engine::CaptureLogSink log;
        sdl::GameWindow game;
        std::string error;
        EXPECT_EQ(test_shot::OpenQuietWindow(game, 0, temp.File("prefs.db"), 640, 360, error), 0) << error;
        if (game.sdlRenderer()) {
            game.Frame(1.0 / 60);
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(game.sdlRenderer(), &info);
            opened.renderer = info.name ? info.name : "";
            for (const auto& line : log.lines)
                opened.said = opened.said || line.text.rfind("OpenGL here draws on the CPU (", 0) == 0;
            opened.rasteriserLoaded = RasteriserLoaded();
        }
    }
    unsetenv("SDL_RENDER_DRIVER");
    return opened;
}

TEST(SoftwareGl, AWindowOnACpuRasterisedOpenGlDrawsWithTheSoftwareRenderer) {
    const std::optional<Opened> opened = OpenOnXvfb(nullptr);
    if (!opened) GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EQ(opened->renderer, "software");
    // Asked in a child process: what the rasteriser loads (LLVM stays for good) is not here.
    if (opened->said) {
        EXPECT_FALSE(opened->rasteriserLoaded);
    }
}

TEST(SoftwareGl, TheRendererThePlayerNamesIsKept) {
    const std::optional<Opened> opened = OpenOnXvfb("opengl");
    if (!opened) GTEST_SKIP() << "Xvfb is not installed";
    if (opened->renderer != "opengl" && !opened->said) GTEST_SKIP() << "no OpenGL on this X server";
    EXPECT_EQ(opened->renderer, "opengl");
    EXPECT_FALSE(opened->said);
}

} // namespace
