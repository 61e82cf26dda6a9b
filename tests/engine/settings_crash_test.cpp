// Crash safety of the stored settings: a child process writes settings without pause and is
// killed with SIGKILL at random moments, 200 times; after every kill the store opens cleanly and
// holds every write that had returned in the child. Other stores join with a writer of their own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kKills = 200;
constexpr int kSlots = 16;           // values also go round a few keys, not just one
constexpr int kMaxWritesPerLife = 4000;  // keeps the pipe from filling up

// In the child: counts on from the stored counter; after each write has returned, tells the
// parent its value through the pipe. Never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int pipeOut) {
    SettingsStore* store = SettingsStore::Open(path).release();  // no destructor runs at a kill anyway
    int32_t n = store->GetInt("counter", 0);
    for (int i = 0; i < kMaxWritesPerLife; ++i) {
        ++n;
        store->SetInt("slot" + std::to_string(n % kSlots), n);
        store->SetInt("counter", n);
        if (::write(pipeOut, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
    }
    ::_exit(store->Persistent() ? 0 : 4);
}

TEST(SettingsCrash, EveryWriteThatReturnedSurvivesAKillAtAnyMoment) {
    const fs::path dir = fs::temp_directory_path() /
                         ("sp-crash-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string path = (dir / "settings.db").string();
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicros(0, 12000);  // from before the open to mid-write
    CaptureLogSink log;
    int32_t confirmed = 0;  // the last value a child reported as written
    int killedWhileWriting = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);
        const int32_t before = confirmed;
        // Every other life is killed only once it has written: on a loaded machine (CI, a
        // sanitizer build) the open alone can outlast the random delay.
        if (kill % 2 == 1) {
            int32_t first = 0;
            if (::read(fds[0], &first, sizeof first) == static_cast<ssize_t>(sizeof first)) {
                EXPECT_EQ(first, confirmed + 1) << "the child counts on from what it found";
                confirmed = first;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        killedWhileWriting += WIFSIGNALED(status);
        int32_t value = 0;
        while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            EXPECT_EQ(value, confirmed + 1) << "the child counts on from what it found";
            confirmed = value;
        }
        ::close(fds[0]);

        auto store = SettingsStore::Open(path);
        ASSERT_TRUE(store->Persistent()) << "kill " << kill;
        const int32_t counter = store->GetInt("counter", 0);
        // Every returned write is there; at most the one under way when the kill came is extra.
        ASSERT_GE(counter, confirmed) << "kill " << kill << ": a write that had returned is lost";
        ASSERT_LE(counter, confirmed + 1) << "kill " << kill;
        for (int32_t n = std::max(before + 1, confirmed - kSlots + 1); n <= confirmed; ++n) {
            const int32_t slot = store->GetInt("slot" + std::to_string(n % kSlots), -1);
            EXPECT_GE(slot, n) << "kill " << kill << ", value " << n;
            EXPECT_LE(slot, counter + 1) << "kill " << kill << ", value " << n;
        }
        confirmed = counter;  // the next child starts from what was stored
    }
    EXPECT_GE(confirmed, kKills / 2) << "the kills came too early to catch writes";
    RecordProperty("writes", confirmed);
    EXPECT_GT(killedWhileWriting, kKills / 2);
    for (const auto& line : log.lines) EXPECT_NE(line.severity, Severity::Error) << line.text;
    std::error_code error;
    fs::remove_all(dir, error);
}

} // namespace
