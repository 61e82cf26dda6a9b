// Which video drivers SDL may try, and what counts as having no display.
#include "platform/sdl/display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "platform/sdl/rasteriser_probe.h"

namespace sdl {
namespace {

bool Headless(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

// A Wayland display can be reached only through a named socket in XDG_RUNTIME_DIR. Without one
// of the two, SDL's Wayland probe only makes the Wayland library print an error line.
bool WaylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    const bool runtimeOk = runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode);
    return runtimeOk || (display && display[0] == '/');
}

// Every driver SDL has that draws where the player sees it, in SDL's own order.
std::string VisibleDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i) ? SDL_GetVideoDriver(i) : "";
        if (name.empty() || Headless(name) || (name == "wayland" && !WaylandReachable())) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

constexpr const char* kNoDisplay = "no display to open the window on (to run without one, set SDL_VIDEODRIVER=offscreen)";

} // namespace

bool StartVideo(std::string& error, bool& headless) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        headless = Headless(driver ? driver : "");
        return true;
    }
    // Mouse and fingers take one path: the left button arrives as a finger of its own.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Without a display SDL would fall back to drawing offscreen: a game nobody can see,
    // running for ever. Only the player's own SDL_VIDEODRIVER may ask for that.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = asked && asked[0];
    if (!chosen) {
        const std::string drivers = VisibleDrivers();
        if (drivers.empty()) {
            error = kNoDisplay;
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // Whether its OpenGL draws on the CPU is asked while this process starts the rest.
    const char* renderDriver = std::getenv("SDL_RENDER_DRIVER");
    if (!(chosen && Headless(asked)) && !(renderDriver && renderDriver[0])) AskTheRasteriser();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = chosen ? std::string("cannot start the video system: ") + SDL_GetError() : kNoDisplay;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    headless = Headless(driver ? driver : "");
    if (headless) {
        // Without these, SDL draws offscreen windows through a software OpenGL: many threads,
        // far more CPU, and pictures that differ from run to run.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    return true;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool headless) {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const bool chosen = asked && asked[0];
    std::string cpu;
    if (!headless && !chosen) cpu = TheRasteriser().value_or("");
    SDL_Renderer* renderer = nullptr;
    if (!headless && cpu.empty()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Where the child could not tell, asked here, at the cost of what it loads.
        if (!chosen) cpu = SoftwareRasteriser(renderer);
        if (!cpu.empty()) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!cpu.empty()) {
        engine::Log::Info("OpenGL here draws on the CPU (" + cpu +
                          "): the window uses SDL's software renderer, many times cheaper (SDL_RENDER_DRIVER chooses)");
        // The window's pixels then go to the screen as they are, not through OpenGL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

bool WindowSizeOnScreen(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL has loaded the X library already; we only borrow one call from it.
    using GetAttributes = int (*)(Display*, Window, XWindowAttributes*);
    static const GetAttributes get = [] {
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return x11 ? reinterpret_cast<GetAttributes>(dlsym(x11, "XGetWindowAttributes")) : nullptr;
    }();
    XWindowAttributes attributes{};
    if (!get || !get(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return width > 0 && height > 0;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

} // namespace sdl
