// SDL's events as pointers and keys. The routing itself (each pointer its own, the game's keys)
// is PointerRouter's, shared with scripts.
#include "platform/sdl/input.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "view/canvas.h"

namespace sdl {
namespace {

// "space", "h": SDL's name of a key, in lower case, as the game's hints name keys. Android's
// Back is Escape.
std::string KeyName(SDL_Keycode code) {
    if (code == SDLK_AC_BACK) return "escape";
    std::string name = SDL_GetKeyName(code);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

} // namespace

Uint32 InputRouter::FingerCancelledEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

InputRouter::InputRouter(engine::Engine& e, const view::PointerTargets& r, std::function<void()> fullscreen)
    : targets(r), toggleFullscreen(fullscreen), pointers(e, std::move(fullscreen)) {}

void InputRouter::Key(const SDL_KeyboardEvent& key, bool down) {
    if (down && !key.repeat && key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)) {
        if (toggleFullscreen) toggleFullscreen();
        return;
    }
    pointers.Key(KeyName(key.keysym.sym), down, key.repeat != 0);
}

bool InputRouter::Handle(const SDL_Event& event) {
    if (event.type == FingerCancelledEvent() && event.type != static_cast<Uint32>(-1)) {
        const SDL_TouchFingerEvent& f = event.tfinger;
        pointers.Cancel({static_cast<int64_t>(f.touchId), static_cast<int64_t>(f.fingerId)});
        return true;
    }
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        const PointerRouter::PointerId id{static_cast<int64_t>(f.touchId), static_cast<int64_t>(f.fingerId)};
        // Coordinates are fractions of the canvas; outside 0..1 is the letterbox.
        const bool inside = f.x >= 0 && f.x <= 1 && f.y >= 0 && f.y <= 1;
        engine::GameObject* hit = inside ? targets.HitTest(f.x * static_cast<float>(view::screenCanvas.width), f.y * static_cast<float>(view::screenCanvas.height)) : nullptr;
        if (event.type == SDL_FINGERDOWN)
            pointers.Down(id, hit);
        else
            pointers.Up(id, hit, true);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(event.key, event.type == SDL_KEYDOWN);
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            // Like a phone game sent to the background: the level waits for the player. Presses
            // stay as they are; a pointer's next press ends its old one first.
            pointers.PauseIfPlaying();
            return true;
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        pointers.PauseIfPlaying();
        return true;
    default:
        return false;
    }
}

} // namespace sdl
