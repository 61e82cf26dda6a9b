// The two desktop clients that need SDL: opening the store's page with the system's handler
// (started without a shell; anything but the build's store addresses is refused), and the
// clipboard that sharing writes to.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/log.h"
#include "platform/sdl/desktop_services.h"
#include "services/build_settings.h"

namespace {

namespace fs = std::filesystem;

// A fake xdg-open first in PATH that writes its arguments, one a line, to a file.
struct FakeOpener {
    fs::path dir = fs::temp_directory_path() /
                   ("sp_open_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    FakeOpener() {
        fs::create_directories(dir);
        const fs::path script = dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                     (dir / "opened.tmp").string() + "\"\nmv \"" + (dir / "opened.tmp").string() +
                                     "\" \"" + (dir / "opened").string() + "\"\n";
        ::chmod(script.c_str(), 0755);
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    ~FakeOpener() {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    // What the handler was given, once it has run (empty if it never does).
    std::string Opened() const {
        for (int i = 0; i < 500 && !fs::exists(dir / "opened"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "opened");
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST(SystemUrlOpener, OpensOnlyTheStoresPageAsOneArgument) {
    FakeOpener fake;
    engine::CaptureLogSink log;
    sdl::SystemUrlOpener opener;
    opener.OpenURL("https://example.com/$(touch pwned); rm -rf ~");
    EXPECT_TRUE(log.Contains("Refused to open an address that is not the game's store page"));
    // The market scheme has no handler on a desktop: the same listing opens on the web.
    opener.OpenURL(build_settings::StoreMarketAddress());
    EXPECT_EQ(fake.Opened(), build_settings::StoreListingAddress() + "\n");
}

// Eight quick taps on Review while the browser comes up open one tab; a tap after that opens
// the page again.
TEST(SystemUrlOpener, QuickTapsOpenTheStoresPageOnce) {
    engine::CaptureLogSink log;
    sdl::SystemUrlOpener opener;
    opener.launches = false;  // counted in the log, nothing started
    double clock = 100;
    opener.now = [&clock] { return clock; };
    const std::string opening = "Not opening " + build_settings::StoreListingAddress() + " (synthetic player)";
    for (int tap = 0; tap < 8; ++tap, clock += 0.2) opener.OpenURL(build_settings::StoreMarketAddress());
    EXPECT_EQ(log.Count(opening), 1);
    clock += sdl::SystemUrlOpener::kOnceWithin;
    opener.OpenURL(build_settings::StoreMarketAddress());
    EXPECT_EQ(log.Count(opening), 2);
}

TEST(Clipboard, SharingWritesTheTextThere) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(sdl::CopyToClipboard(build_settings::StoreListingAddress()));
    char* text = SDL_GetClipboardText();
    EXPECT_EQ(std::string(text ? text : ""), build_settings::StoreListingAddress());
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
