// Pictures the window wrote (screenshots) as the tests read them, the headless drivers, and a
// quiet window for tests that look at what it draws.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/global.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"

namespace test_shot {

// The window without a display, the sound without a device, SDL's plain software renderer.
inline void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

// The largest difference of one channel between two ARGB pixels.
inline int ChannelDifference(Uint32 a, Uint32 b) {
    int d = 0;
    for (int k = 0; k < 32; k += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF)));
    return d;
}

inline Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

// A PNG read back as ARGB8888; `surface` is null when it could not be read.
struct Shot {
    SDL_Surface* surface = nullptr;
    explicit Shot(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() { SDL_FreeSurface(surface); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    Uint32 At(int x, int y) const { return PixelAt(surface, x, y) & 0xFFFFFF; }  // its colour
};

// The game's window on a scene, seeded, silent, drawing every frame. Returns Open's status.
inline int OpenQuietWindow(sdl::GameWindow& game, int scene, const std::string& prefsPath, int width, int height,
                           std::string& error) {
    WindowOptions options;
    options.scene = scene;
    options.prefsPath = prefsPath;
    options.seed = 1;
    Global::currentLevel = 0;
    const int status = game.Open(options, RegisterGameScenes, error, width, height);
    if (status == 0) {
        game.SetAlwaysDraw(true);
        game.SetSoundEnabled(false);
    }
    return status;
}

} // namespace test_shot
