// Turns SDL's events into pointers and keys for the shared PointerRouter (the same routing
// scripts get in `simulate`): the left mouse button and every touch finger are pointers of their
// own, so Push and Hold can be held together, and keys go by SDL's name of them in lower case.
// Alt+Enter toggles fullscreen like F11. Losing focus during play pauses. A cancelled touch (the
// system took the finger: the notification shade, a call) ends its press without a click.
#pragma once
#include <SDL.h>

#include <functional>

#include "engine/engine.h"
#include "platform/record/pointer_router.h"
#include "view/pointer_targets.h"

namespace sdl {


class InputRouter {
public:
    InputRouter(engine::Engine& engine, const view::PointerTargets& targets, std::function<void()> toggleFullscreen);

    // One SDL event. Returns false for events this router does not take.
    bool Handle(const SDL_Event& event);
    // The event type of a cancelled touch: an SDL touch event (`tfinger`) under the router's own
    // type, since SDL itself reports a cancel as a plain finger-up. Registered with SDL on
    // first use.
    static Uint32 FingerCancelledEvent();
    // Whether any pointer (or key) is holding this object down.
    bool IsPressed(const engine::GameObject* object) const { return pointers.IsPressed(object); }
    int PointersDown() const { return pointers.PointersDown(); }
    bool PauseIfPlaying() { return pointers.PauseIfPlaying(); }
    bool Playing() const { return pointers.Playing(); }
    bool BackPauses() const { return pointers.BackPauses(); }
    // Where a script's lines go, so its fingers are routed as the window's own.
    PointerRouter& Pointers() { return pointers; }

private:
    void Key(const SDL_KeyboardEvent& key, bool down);

    const view::PointerTargets& targets;  // what the last frame put where
    std::function<void()> toggleFullscreen;
    PointerRouter pointers;
};

} // namespace sdl
