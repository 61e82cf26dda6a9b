// What a start loads before the game's first line runs: the libraries the first frame does not
// need are not among them (they come when their part of the game is first used), and the online
// client without its module answers as without a network, saying why.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/log.h"
#include "platform/sdl/threaded_http.h"
#include "temp_dir.h"

namespace {

std::string LoadedAtStart(const std::string& program) {
    // The dynamic loader lists what it maps for the program, and stops before running it.
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + program + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        size_t n;
        while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
        pclose(pipe);
    }
    return out;
}

TEST(StartLibraries, OnlyWhatTheFirstFrameNeedsIsLoadedWithTheProgram) {
    const char* fromCtest = std::getenv("SP_SNEAKYPUFF");
    const std::string program = fromCtest ? fromCtest : std::string(SP_BINARY_DIR) + "/sneakypuff";
    const std::string loaded = LoadedAtStart(program);
    ASSERT_NE(loaded.find("libSDL2-2.0.so"), std::string::npos) << "no list of libraries:\n" << loaded;
    // The sound opens after the first frame; the leaderboard service is reached only when signed in.
    for (const char* later : {"libSDL2_mixer", "libcpp-httplib", "libssl.so", "libcrypto.so"})
        EXPECT_EQ(loaded.find(later), std::string::npos) << later << " is loaded at the start:\n" << loaded;
}

TEST(StartLibraries, WithoutItsHttpModuleTheOnlineClientGoesUnansweredAndSaysWhy) {
    TempDir dir;
    engine::CaptureLogSink log;
    sdl::ThreadedHttp http("http://127.0.0.1:9", dir.File("missing-http.so"));
    int status = -1;
    http.Send({"GET", "/healthz", "", ""}, [&status](online::HttpResponse response) { status = response.status; });
    for (int wait = 0; http.Busy() && wait < 1000; ++wait) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(status, 0) << "answered as a failed request";
    int said = 0;
    for (const auto& line : log.lines)
        said += line.severity == engine::Severity::Error &&
                line.text.starts_with("The leaderboard service cannot be reached: cannot load ") &&
                line.text.find("missing-http.so") != std::string::npos;
    EXPECT_EQ(said, 1) << "said once, on the main thread";
}

} // namespace
