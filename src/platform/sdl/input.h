// Turns SDL's events into the engine's pointer events, keys and calls. The left mouse button
// and every touch finger are pointers of their own, so Push and Hold can be held together:
// a pointer's press goes to the control under it, its release to the same control (with that
// control selected again, as it was when pressed), and a release over the same button clicks.
// Keys: the game's control keys work its controls and its own keys reach it as they are
// (engine::GameFrontEnd); Escape / Back pauses where the scene can, M mutes, F11 or Alt+Enter
// toggles fullscreen. Losing focus during play pauses.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine.h"

namespace sdl {

class Renderer;

class InputRouter {
public:
    // What the window app does for keys that are not the game's.
    struct Hooks {
        std::function<void()> toggleFullscreen;
        std::function<void()> toggleMute;
    };

    InputRouter(engine::Engine& engine, const Renderer& renderer, Hooks hooks);

    // One SDL event. Returns false for events this router does not take.
    bool Handle(const SDL_Event& event);
    // Whether any pointer (or key) is holding this object down.
    bool IsPressed(const engine::GameObject* object) const;
    int PointersDown() const { return static_cast<int>(pointers.size()); }
    // Calls the scene's pause operation if it has one and the player could pause now (time
    // runs, the pause control is shown); true if it did.
    bool PauseIfPlaying();
    // Whether Escape and Android's Back pause this scene; elsewhere Back is the system's.
    bool BackPauses() const;

private:
    struct Pointer {
        engine::Weak<engine::GameObject> target;  // the object hit when it went down
        engine::Weak<engine::GameObject> button;  // the nearest button from it upwards
        // What the engine selected when the press arrived, restored for the release.
        std::shared_ptr<engine::Weak<engine::GameObject>> selected;
    };
    using PointerId = std::pair<int64_t, int64_t>;  // (touch device, finger); keys use device -2

    void Down(PointerId id, engine::GameObject* hit);
    void Up(PointerId id, engine::GameObject* over, bool click);
    engine::GameObject* Control(std::string_view fieldName, std::string_view objectName) const;
    void Key(const SDL_KeyboardEvent& key, bool down);
    void Back();

    engine::Engine& engine;
    const Renderer& renderer;
    Hooks hooks;
    std::map<PointerId, Pointer> pointers;
};

} // namespace sdl
