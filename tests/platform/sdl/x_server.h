// An X server of our own (Xvfb) for a test that needs a real display, and how to find it.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace test_x {

inline std::optional<std::string> Find(const std::string& program) {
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

} // namespace test_x
