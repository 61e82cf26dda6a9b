// Pointer bookkeeping and the keys (the window's own, and the game's from its hints). Every
// press and release is queued into the engine, which applies it in the next frame's input step
// (also while the game is paused).
#include "platform/sdl/input.h"

#include <algorithm>
#include <cctype>

#include "core/scriptable.h"
#include "engine/front_end_hints.h"
#include "engine/ui.h"
#include "platform/sdl/renderer.h"

namespace sdl {
namespace {
constexpr int64_t kKeyDevice = -2;

engine::GameObject* NearestButton(engine::GameObject* object) {
    for (engine::GameObject* o = object; o; o = o->parent())
        if (o->GetComponent<engine::Button>()) return o;
    return nullptr;
}

// "space", "h": SDL's name of a key, in lower case, as the game's hints name keys.
std::string KeyName(SDL_Keycode code) {
    std::string name = SDL_GetKeyName(code);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

bool HasOperation(Inspectable& main, std::string_view name) {
    for (const std::string& n : main.OperationNames())
        if (n == name) return true;
    return false;
}
} // namespace

InputRouter::InputRouter(engine::Engine& e, const Renderer& r, Hooks h) : engine(e), renderer(r), hooks(std::move(h)) {}

bool InputRouter::IsPressed(const engine::GameObject* object) const {
    for (const auto& [id, p] : pointers)
        if (p.button.Get() == object || p.target.Get() == object) return true;
    return false;
}

void InputRouter::Down(PointerId id, engine::GameObject* hit) {
    if (pointers.count(id)) Up(id, nullptr, false);  // a lost release: end the old press first
    if (!hit) return;
    Pointer p;
    p.target = hit;
    p.button = NearestButton(hit);
    p.selected = std::make_shared<engine::Weak<engine::GameObject>>();
    engine.QueuePointerDown(hit);
    engine::Engine* e = &engine;
    auto selected = p.selected;
    engine.QueueAction([e, selected] { *selected = e->selected(); });
    pointers[id] = std::move(p);
}

void InputRouter::Up(PointerId id, engine::GameObject* over, bool click) {
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    Pointer p = std::move(it->second);
    pointers.erase(it);
    engine::GameObject* target = p.target.Get();
    if (!target) return;
    // With two fingers down the engine's selection is the later press; each release must go out
    // as its own control's, or lifting Push while Hold is held would end the hold instead.
    engine::Engine* e = &engine;
    auto selected = p.selected;
    engine.QueueAction([e, selected] {
        if (engine::GameObject* s = selected->Get()) e->SetSelected(s);
    });
    engine.QueuePointerUp(target);
    engine::GameObject* button = p.button.Get();
    if (click && button && NearestButton(over) == button) engine.QueueClick(target);
}

engine::GameObject* InputRouter::Control(std::string_view fieldName, std::string_view objectName) const {
    if (Inspectable* main = FindInspectable())
        if (engine::GameObject* control = main->ControlByField(fieldName)) return control;
    if (engine::Scene* scene = engine.ActiveScene()) return scene->FindAnywhere(objectName);
    return nullptr;
}

bool InputRouter::PauseIfPlaying() {
    if (engine.timeScale == 0) return false;  // already paused (or stopped for a tutorial)
    const engine::FrontEndHints& game = engine::GameFrontEnd();
    Inspectable* main = FindInspectable();
    if (!main || game.pauseOperation.empty() || !HasOperation(*main, game.pauseOperation)) return false;
    // Only when the player could press pause: not over the end panels, not in a tutorial.
    if (engine::GameObject* pause = main->ControlByField(game.pauseControl)) {
        auto* button = pause->GetComponent<engine::Button>();
        if (!pause->activeInHierarchy() || (button && (!button->interactable || !button->enabled))) return false;
    }
    engine.QueueAction([operation = game.pauseOperation] {
        if (Inspectable* m = FindInspectable()) m->CallOperation(operation, std::nullopt);
    });
    return true;
}

bool InputRouter::BackPauses() const {
    const std::string& pause = engine::GameFrontEnd().pauseOperation;
    Inspectable* main = FindInspectable();
    return main && !pause.empty() && HasOperation(*main, pause);
}

void InputRouter::Back() {
    // Where the scene can pause, Escape pauses; a scene that cannot (a menu) gets the key to act on.
    if (BackPauses()) {
        PauseIfPlaying();
        return;
    }
    engine.QueueKey("escape");
}

void InputRouter::Key(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Keycode code = key.keysym.sym;
    const engine::FrontEndHints& game = engine::GameFrontEnd();
    const std::string name = KeyName(code);
    // The game's control keys: a held one is a finger on its control for as long as it is
    // down; the others are a press, then an up and a click on release.
    for (const engine::ControlKey& control : game.controlKeys) {
        if (control.key != name) continue;
        const PointerId id{kKeyDevice, code};
        if (down && !key.repeat) {
            if (engine::GameObject* target = Control(control.field, control.object)) Down(id, target);
        } else if (!down) {
            auto it = pointers.find(id);
            Up(id, control.held || it == pointers.end() ? nullptr : it->second.target.Get(), !control.held);
        }
        return;
    }
    if (!down || key.repeat) return;
    if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
        Back();
    } else if (std::find(game.gameKeys.begin(), game.gameKeys.end(), name) != game.gameKeys.end()) {
        engine.QueueKey(name);
    } else if (code == SDLK_m) {
        if (hooks.toggleMute) hooks.toggleMute();
    } else if (code == SDLK_F11 || (code == SDLK_RETURN && (key.keysym.mod & KMOD_ALT))) {
        if (hooks.toggleFullscreen) hooks.toggleFullscreen();
    }
}

bool InputRouter::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        const PointerId id{static_cast<int64_t>(f.touchId), static_cast<int64_t>(f.fingerId)};
        // Coordinates are fractions of the canvas; outside 0..1 is the letterbox.
        const bool inside = f.x >= 0 && f.x <= 1 && f.y >= 0 && f.y <= 1;
        engine::GameObject* hit = inside ? renderer.HitTest(f.x * static_cast<float>(screenCanvas.width), f.y * static_cast<float>(screenCanvas.height)) : nullptr;
        if (event.type == SDL_FINGERDOWN)
            Down(id, hit);
        else
            Up(id, hit, true);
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
            PauseIfPlaying();
            return true;
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        PauseIfPlaying();
        return true;
    default:
        return false;
    }
}

} // namespace sdl
