// A change of window mode on a real X server without a window manager (Xvfb): the window can
// not become fullscreen, and the game must go on drawing for the size the window really has,
// not the desktop's size SDL reports for it. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/global.h"
#include "engine/log.h"
#include "platform/sdl/display.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;

std::optional<std::string> Find(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string dir = rest.substr(0, colon);
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
    }
    return std::nullopt;
}

// An X server of our own, on the first free display, for the test's lifetime; the environment
// points SDL at it and is put back afterwards.
struct XServer {
    pid_t pid = -1;
    std::string display;
    std::optional<std::string> savedDisplay, savedDriver;

    explicit XServer(const std::string& binary) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                    "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes the number, then a newline: read up to it. Closing the pipe after
        // only the number (a busy machine splits the two writes) kills the server with SIGPIPE.
        std::string number;
        char c = 0;
        while (pid > 0 && number.size() < 16) {
            const ssize_t n = ::read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (c != '\n' || number.empty()) return;
        display = ":" + number;
        if (const char* d = std::getenv("DISPLAY")) savedDisplay = d;
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) savedDriver = v;
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~XServer() {
        if (savedDisplay) setenv("DISPLAY", savedDisplay->c_str(), 1); else unsetenv("DISPLAY");
        if (savedDriver) setenv("SDL_VIDEODRIVER", savedDriver->c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

TEST(Fullscreen, WithoutAWindowManagerTheGameDrawsForTheSizeTheWindowReallyHas) {
    const std::optional<std::string> xvfb = Find("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
    XServer server(*xvfb);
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
