#include "platform/sdl/rasteriser_probe.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

// Where a child process can be started for it: the desktops. A page and a phone ask themselves.
#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__) && !defined(_WIN32)
#define SP_ASK_IN_A_CHILD 1
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace sdl {

#if SP_ASK_IN_A_CHILD
namespace {

struct Question {
    std::string display;  // what it was asked about
    pid_t child = -1;
    int answer = -1;  // the pipe's end it answers on
    std::optional<std::string> known;
};
Question question;

std::string DisplayNow() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return std::string(x ? x : "") + "|" + (wayland ? wayland : "");
}

// The child's whole life: SDL's video, a hidden window, its accelerated renderer, and one line.
[[noreturn]] void Answer(int fd) {
    std::string line = "?";
    if (SDL_Init(SDL_INIT_VIDEO) == 0)
        if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN))
            if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
                SDL_RendererInfo info{};
                if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
                    line = "=" + SoftwareRasteriser(renderer);
            }
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0 && errno != EINTR) break;
        if (n > 0) done += static_cast<size_t>(n);
    }
    // No destructors, no exit handlers: they are the parent's.
    ::_exit(0);
}

} // namespace

void AskTheRasteriser() {
    const std::string display = DisplayNow();
    if (question.display == display && (question.child > 0 || question.known)) return;
    TheRasteriser();  // an earlier display's question, finished
    question = Question{};
    question.display = display;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Answer(fds[1]);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return;
    }
    question.child = child;
    question.answer = fds[0];
}

std::optional<std::string> TheRasteriser() {
    if (question.child > 0) {
        // A display that takes this long to open a window is not waited for any longer.
        constexpr int kPatienceMs = 5000;
        std::string line;
        pollfd ready{question.answer, POLLIN, 0};
        for (;;) {
            const int n = ::poll(&ready, 1, kPatienceMs);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            char buffer[256];
            const ssize_t got = ::read(question.answer, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            line.append(buffer, static_cast<size_t>(got));
        }
        ::close(question.answer);
        ::kill(question.child, SIGKILL);  // ours, and done or stuck
        while (::waitpid(question.child, nullptr, 0) < 0 && errno == EINTR) {}
        question.child = -1;
        question.answer = -1;
        if (line.rfind('=', 0) == 0) question.known = line.substr(1);
    }
    return question.display == DisplayNow() ? question.known : std::nullopt;
}
#else
void AskTheRasteriser() {}
std::optional<std::string> TheRasteriser() { return std::nullopt; }
#endif

std::string SoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    // The OpenGL renderers make their context current on the window as they start, and keep it.
    if (std::string(info.name).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    if (!name) return {};
    std::string lower(reinterpret_cast<const char*>(name));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
        if (lower.find(cpu) != std::string::npos) return reinterpret_cast<const char*>(name);
    return {};
}

} // namespace sdl
