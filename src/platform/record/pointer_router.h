// Pointers and keys as every front end delivers them to the engine: the window's fingers, mouse
// and keys, and the `down`, `up`, `click` and `key` lines of a script (in `simulate` and in the
// window alike). Each pointer is its own: its press goes to the object under it, its release to
// the same object with that object selected again as it was when pressed (so lifting Push while
// Hold is held ends the push, not the hold), and a release over the same button clicks it. The
// game's control keys (engine::GameFrontEnd) are pointers on their controls; Escape pauses where
// the scene can, else reaches it; the game's own keys reach it as they are; M mutes, F11 toggles
// fullscreen where the front end can.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.h"

class PointerRouter {
public:
    using PointerId = std::pair<int64_t, int64_t>;  // (device, finger)
    static constexpr int64_t kKeyDevice = -2;      // the game's control keys
    static constexpr int64_t kScriptDevice = -3;   // the fingers of a script

    // The front end's own way to full screen and back; empty: F11 does nothing.
    explicit PointerRouter(engine::Engine& engine, std::function<void()> toggleFullscreen = {});

    // A pointer goes down on `hit` (nothing: it missed every control).
    void Down(PointerId id, engine::GameObject* hit);
    // It comes up over `over`; a release over the button it pressed clicks it when `click`.
    void Up(PointerId id, engine::GameObject* over, bool click);
    // The system took it (a cancelled touch: the notification shade, a call): its press ends
    // and nothing is clicked.
    void Cancel(PointerId id) { Up(id, nullptr, false); }
    // A key by its name in lower case ("space", "h", "escape"), pressed or released. False for a
    // key that neither the game nor the front end knows.
    bool Key(std::string_view name, bool down, bool repeat = false);

    // Script lines: `down X` is a finger of its own on X, `up X` lifts the first finger still on
    // X without clicking (nothing when none is), `release X` lifts it over X (clicking the button
    // it pressed), `click X` is a whole tap, `key K` a press and release of K. ScriptKey is
    // false for an unknown key; KnownKeys lists the known ones.
    void ScriptDown(engine::GameObject* control);
    void ScriptUp(engine::GameObject* control);
    void ScriptRelease(engine::GameObject* control);
    void ScriptClick(engine::GameObject* control);
    bool ScriptKey(std::string_view name);
    std::string KnownKeys() const;

    // What reaches the game, as the script line that does the same: a press on an object, its
    // release (clicking or not), and a key the game acts on (Escape, the game's own keys; a
    // pause the front end asks for is an Escape). The play recorder listens here.
    struct Routed {
        enum class Kind { Down, Up, Release, Key } kind;
        engine::GameObject* object = nullptr;  // Down, Up, Release
        std::string key;                       // Key
    };
    std::function<void(const Routed&)> onRouted;

    // Whether any pointer (or key) is holding this object down.
    bool IsPressed(const engine::GameObject* object) const;
    int PointersDown() const { return static_cast<int>(pointers.size()); }
    // Calls the scene's pause operation if it has one and the player could pause now (time
    // runs, the pause control is shown); true if it did.
    bool PauseIfPlaying();
    // Whether a level is being played: the player could pause now (not over an end panel, not
    // in a tutorial, not paused).
    bool Playing() const;
    // Whether Escape and Android's Back pause this scene; elsewhere Back is the system's.
    bool BackPauses() const;

private:
    struct Pointer {
        engine::Weak<engine::GameObject> target;  // the object hit when it went down
        engine::Weak<engine::GameObject> button;  // the nearest button from it upwards
        // What the engine selected when the press arrived, restored for the release.
        std::shared_ptr<engine::Weak<engine::GameObject>> selected;
    };

    engine::GameObject* Control(std::string_view fieldName, std::string_view objectName) const;
    void Back();
    bool QueuePause();
    void Tell(Routed::Kind kind, engine::GameObject* object, std::string key = {});
    void LiftScriptFinger(engine::GameObject* control, bool click);

    engine::Engine& engine;
    std::function<void()> toggleFullscreen;
    std::map<PointerId, Pointer> pointers;
    int64_t nextScriptFinger = 0;
};
