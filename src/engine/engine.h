// The engine: clocks, the frame loop, scenes, input and the process-wide facilities the game
// reaches through small static facades (Time, SceneManager, Input, EventSystem).
//
// One frame, in this order (the one place it is written down; tests pin it):
//   1. clocks: unscaled += dt; frame time = dt * time scale; scaled += frame time; sound
//      sources advance on unscaled time; triggers older than a frame clear
//   2. input: this frame's events in arrival order (pointer down/up, clicks, keys, calls);
//      input is taken while the time scale is 0. In a scene's first frame its components'
//      start steps run before the input, so no tap or call reaches a component before its Start
//   3. start steps of components that became active since the last frame
//   4. per-frame updates, in scene order (depth first)
//   5. due timed invocations, then routines whose wait is over, each in the order it began
//      to wait; an invocation scheduled in this frame is first considered in the next one
//   6. late updates
//   7. render (front end only)
//   8. routines waiting for the end of this frame
//   9. deferred destroys, then a pending scene load (its objects awake now, start next frame)
// A sweep of stopped routines follows every phase that can stop one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/scheduler.h"

namespace engine {

class SettingsStore;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; one exists at a time.
    static Engine& Current();
    static bool Exists();

    // Scenes by build index and name.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(registry.size()); }
    std::string SceneName(int buildIndex) const;
    int SceneIndex(std::string_view name) const;  // -1 when unknown
    // Loads at the end of the current frame (or at once when no frame is running).
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    Scene* ActiveScene() const { return active.get(); }
    // Objects marked to survive scene loads live here.
    Scene& PersistentScene() { return *persistent; }
    void DontDestroyOnLoad(GameObject* root);

    // Runs one frame of dt seconds of real (unscaled) time.
    void Step(double dt);

    // Input, applied in the next frame's input step.
    void QueuePointerDown(GameObject* target);
    void QueuePointerUp(GameObject* target);
    void QueueClick(GameObject* target);
    void QueueKey(std::string key);
    void QueueAction(std::function<void()> action);  // e.g. a scripted call

    // Hooks for the front end and the trace.
    std::function<void()> onRender;
    std::function<void(const Scene&)> onSceneStarted;
    // A scene is about to be built (the old one is gone): what a recorded play starts from.
    std::function<void(int buildIndex)> onSceneLoading;

    // Sets both clocks back to 0, every wait and invocation keeping the time it has left: a
    // level played in a window then runs on the very clock values a replay of it runs on.
    void RestartClocks();

    // Settings store the game's stored settings go to (borrowed).
    SettingsStore* settings = nullptr;

    // Clocks (see Time).
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double scaledTime = 0;
    double deltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    // Unscaled seconds since the engine began, never set back (RestartClocks leaves it): the
    // front end's own timers and scripts run on it.
    double sessionTime = 0;

    Scheduler& scheduler() { return scheduler_; }
    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object) { selected_ = object; }
    bool KeyDown(std::string_view key) const;
    bool InFrame() const { return inFrame; }

    // Bookkeeping used by objects and components.
    void MarkHierarchyDirty() { hierarchyDirty = true; }
    void RequestDestroy(GameObject* object);
    void AwakeTree(GameObject* object);
    void Unloading(GameObject* object);  // ends routines, invocations and calls OnDestroy
    void Unloading(Scene& scene);        // the same for every root of a scene

private:
    struct Registered { std::string name; SceneBuilder builder; };
    struct InputEvent {
        enum Kind { Down, Up, Click, Key, Action } kind;
        Weak<GameObject> target;
        std::string key;
        std::function<void()> action;
    };

    void ApplyInput(InputEvent& event);
    void RebuildComponentList();
    void RunStartSteps();
    void DoLoad(int buildIndex);
    void FlushDestroys();
    void DestroyNow(GameObject* object);
    void NotifyDestroy(GameObject* object);
    void KillTree(GameObject* object);

    SchedulerClock clock;
    Scheduler scheduler_{clock};
    std::vector<Registered> registry;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    int pendingLoad = -1;
    std::vector<InputEvent> inputQueue;
    std::vector<InputEvent> inputNow;
    std::vector<std::string> keysDown;
    std::vector<Component*> componentList;
    std::vector<Component*> updateList;
    std::vector<Component*> lateUpdateList;
    std::vector<Weak<Component>> pendingStart;
    std::vector<Weak<GameObject>> pendingDestroy;
    Weak<GameObject> selected_;
    bool hierarchyDirty = true;
    bool inFrame = false;
    // A scene was loaded and its components have not had a start step yet.
    bool awaitingStart = false;
};

// Game-facing clocks. Every wait, period and speed of the game uses scaled time.
struct Time {
    static float time() { return static_cast<float>(Engine::Current().scaledTime); }
    static double timeAsDouble() { return Engine::Current().scaledTime; }
    static float deltaTime() { return static_cast<float>(Engine::Current().deltaTime); }
    static float unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime); }
    static float unscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime); }
    static float timeScale() { return Engine::Current().timeScale; }
    static void SetTimeScale(float scale) { Engine::Current().timeScale = scale; }
    static uint64_t frameCount() { return Engine::Current().frameCount; }
};

struct SceneManager {
    static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
    static void LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
    static std::string GetActiveSceneName();
    static int GetActiveSceneIndex();
};

struct Input {
    // True in the frame whose input step received that key ("c", "space", "escape", …).
    static bool GetKeyDown(std::string_view key) { return Engine::Current().KeyDown(key); }
};

struct EventSystem {
    static GameObject* currentSelectedGameObject() { return Engine::Current().selected(); }
};

inline void DontDestroyOnLoad(GameObject* root) { Engine::Current().DontDestroyOnLoad(root); }

} // namespace engine
