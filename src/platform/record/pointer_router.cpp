// Pointer bookkeeping and the keys, the same for the window and for scripts. Every press and
// release is queued into the engine, which applies it in the next frame's input step (also
// while the game is paused).
#include "platform/record/pointer_router.h"

#include <algorithm>
#include <cctype>

#include "core/scriptable.h"
#include "engine/front_end_hints.h"
#include "engine/ui.h"

namespace {

engine::GameObject* NearestButton(engine::GameObject* object) {
    for (engine::GameObject* o = object; o; o = o->parent())
        if (o->GetComponent<engine::Button>()) return o;
    return nullptr;
}

bool HasOperation(Inspectable& main, std::string_view name) {
    for (const std::string& n : main.OperationNames())
        if (n == name) return true;
    return false;
}

// The keys of the window that are not the game's.
constexpr std::string_view kEscape = "escape", kMute = "m", kFullscreen = "f11";

} // namespace

PointerRouter::PointerRouter(engine::Engine& e, std::function<void()> fullscreen)
    : engine(e), toggleFullscreen(std::move(fullscreen)) {}

bool PointerRouter::IsPressed(const engine::GameObject* object) const {
    for (const auto& [id, p] : pointers)
        if (p.button.Get() == object || p.target.Get() == object) return true;
    return false;
}

void PointerRouter::Down(PointerId id, engine::GameObject* hit) {
    if (pointers.count(id)) Up(id, nullptr, false);  // a lost release: end the old press first
    if (!hit) return;
    Pointer p;
    p.target = hit;
    p.button = NearestButton(hit);
    p.selected = std::make_shared<engine::Weak<engine::GameObject>>();
    engine.QueuePointerDown(hit);
    Tell(Routed::Kind::Down, hit);
    engine::Engine* e = &engine;
    auto selected = p.selected;
    engine.QueueAction([e, selected] { *selected = e->selected(); });
    pointers[id] = std::move(p);
}

void PointerRouter::Up(PointerId id, engine::GameObject* over, bool click) {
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
    const bool clicks = click && button && NearestButton(over) == button;
    if (clicks) engine.QueueClick(target);
    Tell(clicks ? Routed::Kind::Release : Routed::Kind::Up, target);
}

void PointerRouter::Tell(Routed::Kind kind, engine::GameObject* object, std::string key) {
    if (onRouted) onRouted(Routed{kind, object, std::move(key)});
}

engine::GameObject* PointerRouter::Control(std::string_view fieldName, std::string_view objectName) const {
    if (Inspectable* main = FindInspectable())
        if (engine::GameObject* control = main->ControlByField(fieldName)) return control;
    if (engine::Scene* scene = engine.ActiveScene()) return scene->FindAnywhere(objectName);
    return nullptr;
}

bool PointerRouter::Playing() const {
    const engine::FrontEndHints& game = engine::GameFrontEnd();
    Inspectable* main = FindInspectable();
    if (!main || game.pauseOperation.empty() || !HasOperation(*main, game.pauseOperation)) return false;
    if (!main->CanPause()) return false;  // already paused, or stopped for a tutorial
    // Only when the player could press pause: not over the end panels, not in a tutorial.
    if (engine::GameObject* pause = main->ControlByField(game.pauseControl)) {
        auto* button = pause->GetComponent<engine::Button>();
        if (!pause->activeInHierarchy() || (button && (!button->interactable || !button->enabled))) return false;
    }
    return true;
}

bool PointerRouter::PauseIfPlaying() {
    // The front end's own pause (the window hidden) does what Escape does here.
    if (!QueuePause()) return false;
    Tell(Routed::Kind::Key, nullptr, std::string(kEscape));
    return true;
}

bool PointerRouter::QueuePause() {
    if (!Playing()) return false;
    const engine::FrontEndHints& game = engine::GameFrontEnd();
    engine.QueueAction([operation = game.pauseOperation] {
        if (Inspectable* m = FindInspectable()) m->CallOperation(operation, std::nullopt);
    });
    return true;
}

bool PointerRouter::BackPauses() const {
    const std::string& pause = engine::GameFrontEnd().pauseOperation;
    Inspectable* main = FindInspectable();
    return main && !pause.empty() && HasOperation(*main, pause);
}

void PointerRouter::Back() {
    // Where the scene can pause, Escape pauses; a scene that cannot (a menu) gets the key to act on.
    if (BackPauses()) {
        if (QueuePause()) Tell(Routed::Kind::Key, nullptr, std::string(kEscape));
        return;
    }
    engine.QueueKey(std::string(kEscape));
    Tell(Routed::Kind::Key, nullptr, std::string(kEscape));
}

bool PointerRouter::Key(std::string_view name, bool down, bool repeat) {
    const engine::FrontEndHints& game = engine::GameFrontEnd();
    // The game's control keys: a held one is a finger on its control for as long as it is
    // down; the others are a press, then an up and a click on release.
    for (size_t i = 0; i < game.controlKeys.size(); ++i) {
        const engine::ControlKey& control = game.controlKeys[i];
        if (control.key != name) continue;
        const PointerId id{kKeyDevice, static_cast<int64_t>(i)};
        if (down && !repeat) {
            if (engine::GameObject* target = Control(control.field, control.object)) Down(id, target);
        } else if (!down) {
            auto it = pointers.find(id);
            Up(id, control.held || it == pointers.end() ? nullptr : it->second.target.Get(), !control.held);
        }
        return true;
    }
    const bool gameKey = std::find(game.gameKeys.begin(), game.gameKeys.end(), name) != game.gameKeys.end();
    if (!gameKey && name != kEscape && name != kMute && name != kFullscreen) return false;
    if (!down || repeat) return true;
    if (name == kEscape) {
        Back();
    } else if (gameKey) {
        engine.QueueKey(std::string(name));
        Tell(Routed::Kind::Key, nullptr, std::string(name));
    } else if (name == kMute) {
        if (const auto& toggle = game.toggleMuted) toggle();
    } else if (toggleFullscreen) {
        toggleFullscreen();
    }
    return true;
}

void PointerRouter::ScriptDown(engine::GameObject* control) { Down({kScriptDevice, nextScriptFinger++}, control); }

void PointerRouter::ScriptUp(engine::GameObject* control) { LiftScriptFinger(control, false); }

void PointerRouter::ScriptRelease(engine::GameObject* control) { LiftScriptFinger(control, true); }

void PointerRouter::LiftScriptFinger(engine::GameObject* control, bool click) {
    for (const auto& [id, p] : pointers)
        if (id.first == kScriptDevice && p.target.Get() == control) {
            Up(id, click ? control : nullptr, click);
            return;
        }
}

void PointerRouter::ScriptClick(engine::GameObject* control) {
    const PointerId id{kScriptDevice, nextScriptFinger++};
    Down(id, control);
    Up(id, control, true);
}

bool PointerRouter::ScriptKey(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (key == "esc") key = kEscape;  // as the key is labelled
    return Key(key, true) && Key(key, false);
}

std::string PointerRouter::KnownKeys() const {
    const engine::FrontEndHints& game = engine::GameFrontEnd();
    std::string list;
    auto add = [&list](std::string_view key) { list += (list.empty() ? "" : ", ") + std::string(key); };
    for (const engine::ControlKey& control : game.controlKeys) add(control.key);
    add(kEscape);
    for (const std::string& key : game.gameKeys) add(key);
    add(kMute);
    add(kFullscreen);
    return list;
}
