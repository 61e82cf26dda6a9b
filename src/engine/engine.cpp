// The frame loop, scene loading and input dispatch. The order of a frame is documented in
// engine.h; Step below is that order, phase by phase.
#include "engine/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace engine {
namespace {
Engine* current = nullptr;
bool building = false;
} // namespace

Engine::Engine() {
    assert(current == nullptr && "one engine at a time");
    current = this;
    persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // End every routine and invocation before any object goes, then the objects.
    if (active) Unloading(*active);
    Unloading(*persistent);
    active.reset();
    persistent.reset();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    if (registry.size() <= static_cast<size_t>(buildIndex)) registry.resize(static_cast<size_t>(buildIndex) + 1);
    registry[static_cast<size_t>(buildIndex)] = Registered{std::move(name), std::move(builder)};
}

std::string Engine::SceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return registry[static_cast<size_t>(buildIndex)].name;
}

int Engine::SceneIndex(std::string_view name) const {
    for (size_t i = 0; i < registry.size(); ++i)
        if (registry[i].builder && registry[i].name == name) return static_cast<int>(i);
    return -1;
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount() || !registry[static_cast<size_t>(buildIndex)].builder) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    if (inFrame)
        pendingLoad = buildIndex;
    else
        DoLoad(buildIndex);
}

void Engine::LoadScene(std::string_view name) {
    int index = SceneIndex(name);
    if (index < 0) {
        Log::Error("Scene \"" + std::string(name) + "\" is not in the build");
        return;
    }
    LoadScene(index);
}

void Engine::DontDestroyOnLoad(GameObject* root) {
    if (!root || root->scene() == persistent.get()) return;
    while (root->parent()) root = root->parent();
    std::unique_ptr<GameObject> moved = root->scene()->roots_.Take(root);
    if (!moved) return;
    struct Rehome {
        static void To(GameObject& o, Scene* s) {
            o.scene_ = s;
            for (auto& c : o.children_) To(*c, s);
        }
    };
    Rehome::To(*moved, persistent.get());
    persistent->roots_.push_back(std::move(moved));
    MarkHierarchyDirty();
}

// Every OnDestroy of the tree runs before anything is killed: an OnDestroy may hand work
// (a routine, an invocation) to a component of the same tree that was visited before it,
// and that work must die with the tree rather than outlive its owner.
void Engine::Unloading(GameObject* object) {
    NotifyDestroy(object);
    KillTree(object);
}

void Engine::Unloading(Scene& scene) {
    for (size_t i = 0; i < scene.roots_.size(); ++i) NotifyDestroy(scene.roots_[i].get());
    for (auto& root : scene.roots_) KillTree(root.get());
}

void Engine::NotifyDestroy(GameObject* object) {
    // Index loops: an OnDestroy may add components or children.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->awoken) c->OnDestroy();
    }
    for (size_t i = 0; i < object->children_.size(); ++i) NotifyDestroy(object->children_[i].get());
}

void Engine::KillTree(GameObject* object) {
    for (auto& c : object->components_) scheduler_.KillOwnedBy(c.get());
    for (auto& child : object->children_) KillTree(child.get());
}

void Engine::DoLoad(int buildIndex) {
    if (active) {
        Unloading(*active);
        active.reset();
    }
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(),
                                      [](const Weak<Component>& w) { return !w; }),
                       pendingStart.end());
    if (onSceneLoading) onSceneLoading(buildIndex);
    const Registered& entry = registry[static_cast<size_t>(buildIndex)];
    active = std::make_unique<Scene>(entry.name, buildIndex);
    // Build the whole scene before anything awakes, so every reference is in place.
    building = true;
    entry.builder(*active);
    building = false;
    MarkHierarchyDirty();
    awaitingStart = true;
    // A copy of the roots, checked for life: an Awake may move its object to the persistent
    // scene (or destroy another), which would shift the list under an index loop.
    std::vector<Weak<GameObject>> roots;
    for (auto& root : active->roots_) roots.emplace_back(root.get());
    for (auto& root : roots)
        if (GameObject* object = root.Get()) AwakeTree(object);
    if (onSceneStarted) onSceneStarted(*active);
}

void Engine::RestartClocks() {
    scheduler_.MoveTimesBack(scaledTime);
    unscaledTime = 0;
    scaledTime = 0;
    clock.scaledTime = 0;
}

void Engine::AwakeTree(GameObject* object) {
    if (building || !object->activeInHierarchy()) return;
    // Index loops: Awake may add components or children.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->awoken) continue;
        c->awoken = true;
        c->Awake();
        pendingStart.emplace_back(c);
    }
    for (size_t i = 0; i < object->children_.size(); ++i) AwakeTree(object->children_[i].get());
}

void Engine::RequestDestroy(GameObject* object) {
    if (object->destroyPending) return;
    object->destroyPending = true;
    pendingDestroy.emplace_back(object);
}

void Engine::DestroyNow(GameObject* object) {
    Unloading(object);
    // Out of its list where it stands, then deleted with its subtree, as erasing it would; the
    // hole closes at the next read of the list, so a frame that destroys every sibling pays
    // for the list once.
    std::unique_ptr<GameObject> gone =
        (object->parent_ ? object->parent_->children_ : object->scene_->roots_).TakeLeavingHole(object);
    gone.reset();
    MarkHierarchyDirty();
}

void Engine::FlushDestroys() {
    while (!pendingDestroy.empty()) {
        std::vector<Weak<GameObject>> batch;
        batch.swap(pendingDestroy);
        for (auto& w : batch)
            if (GameObject* o = w.Get()) DestroyNow(o);
    }
}

void Engine::RebuildComponentList() {
    componentList.clear();
    if (active) active->CollectComponents(componentList);
    persistent->CollectComponents(componentList);
    updateList.clear();
    lateUpdateList.clear();
    for (Component* c : componentList) {
        if (c->hasUpdate) updateList.push_back(c);
        if (c->hasLateUpdate) lateUpdateList.push_back(c);
    }
    hierarchyDirty = false;
}

void Engine::QueuePointerDown(GameObject* target) { inputQueue.push_back({InputEvent::Down, target, {}, {}}); }
void Engine::QueuePointerUp(GameObject* target) { inputQueue.push_back({InputEvent::Up, target, {}, {}}); }
void Engine::QueueClick(GameObject* target) { inputQueue.push_back({InputEvent::Click, target, {}, {}}); }
void Engine::QueueKey(std::string key) { inputQueue.push_back({InputEvent::Key, {}, std::move(key), {}}); }
void Engine::QueueAction(std::function<void()> action) {
    inputQueue.push_back({InputEvent::Action, {}, {}, std::move(action)});
}

bool Engine::KeyDown(std::string_view key) const {
    return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
}

namespace {
// A press goes to the nearest object, from the one hit upwards, that takes pointer events.
GameObject* PointerTarget(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (c->HandlesPointer()) return o;
    return nullptr;
}
} // namespace

void Engine::ApplyInput(InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Key:
        keysDown.push_back(event.key);
        return;
    case InputEvent::Action:
        if (event.action) event.action();
        return;
    default:
        break;
    }
    GameObject* hit = event.target.Get();
    if (!hit || !hit->activeInHierarchy()) return;  // nothing hidden takes a press
    GameObject* target = PointerTarget(hit);
    if (!target) return;
    if (event.kind == InputEvent::Click) {
        if (auto* button = target->GetComponent<Button>()) button->Click();
        return;
    }
    if (event.kind == InputEvent::Down) {
        // A pressed button becomes the selected object; pressing anything else, or a button
        // that is not interactable, clears the selection.
        auto* button = target->GetComponent<Button>();
        selected_ = (button && button->interactable && button->enabled) ? target : nullptr;
    }
    GameObject* selectedNow = selected_.Get();
    // Index loop: a handler may add components.
    for (size_t i = 0; i < target->components_.size(); ++i) {
        Component* c = target->components_[i].get();
        if (!c->enabled || !c->awoken) continue;
        if (event.kind == InputEvent::Down)
            c->OnPointerDown(selectedNow);
        else
            c->OnPointerUp(selectedNow);
    }
}

// Start may create objects whose components start in this same step.
void Engine::RunStartSteps() {
    awaitingStart = false;
    if (hierarchyDirty) RebuildComponentList();
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i].Get();
        if (!c) continue;
        if (c->started) {
            pendingStart[i] = Weak<Component>();
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;  // waits until it is shown
        c->started = true;
        pendingStart[i] = Weak<Component>();
        c->Start();
    }
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(),
                                      [](const Weak<Component>& w) { return !w; }),
                       pendingStart.end());
    scheduler_.Sweep();
}

void Engine::Step(double dt) {
    inFrame = true;
    // 1. Clocks.
    ++frameCount;
    unscaledDeltaTime = dt;
    unscaledTime += dt;
    sessionTime += dt;
    deltaTime = dt * static_cast<double>(timeScale);
    scaledTime += deltaTime;
    clock.scaledTime = scaledTime;
    clock.frame = frameCount;
    AudioSource::AdvanceAll(static_cast<float>(dt));
    Animator::ExpireTriggers(frameCount);

    // 2. Input, in arrival order. A scene's first input comes after its components' Start: an
    // operation reached before it would find what Start sets up missing (the menu's sign-in
    // component, the selection it reads from the stored settings).
    // What those Starts queue (a client's callback) still waits for the next frame.
    keysDown.clear();
    inputNow.clear();
    inputNow.swap(inputQueue);
    if (awaitingStart) RunStartSteps();
    for (auto& event : inputNow) ApplyInput(event);
    inputNow.clear();
    scheduler_.Sweep();

    // 3. Start steps.
    RunStartSteps();

    // 4. Per-frame updates, in scene order.
    if (hierarchyDirty) RebuildComponentList();
    for (size_t i = 0, n = updateList.size(); i < n; ++i) {
        Component* c = updateList[i];
        if (c->started && c->enabled && c->gameObject().activeInHierarchy()) c->Update();
    }
    scheduler_.Sweep();

    // 5. Due invocations, then routines.
    scheduler_.RunInvocations();
    scheduler_.Sweep();
    scheduler_.RunRoutines();
    scheduler_.Sweep();

    // 6. Late updates.
    for (size_t i = 0, n = lateUpdateList.size(); i < n; ++i) {
        Component* c = lateUpdateList[i];
        if (c->started && c->enabled && c->gameObject().activeInHierarchy()) c->LateUpdate();
    }
    scheduler_.Sweep();

    // 7. Render.
    if (onRender) onRender();

    // 8. End of frame.
    scheduler_.RunEndOfFrame();
    scheduler_.Sweep();

    // 9. Destroys, then a scene load.
    FlushDestroys();
    inFrame = false;
    if (pendingLoad >= 0) {
        int index = pendingLoad;
        pendingLoad = -1;
        DoLoad(index);
    }
}

std::string SceneManager::GetActiveSceneName() {
    Scene* s = Engine::Current().ActiveScene();
    return s ? s->name : std::string();
}

int SceneManager::GetActiveSceneIndex() {
    Scene* s = Engine::Current().ActiveScene();
    return s ? s->buildIndex : -1;
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Copies: a listener may add or remove listeners.
    auto wired = persistentListeners;
    for (auto& l : wired)
        if (l) l();
    auto added = listeners;
    for (auto& l : added)
        if (l) l();
}

Camera* Camera::main() {
    Scene* s = Engine::Current().ActiveScene();
    if (!s) return nullptr;
    std::vector<Component*> all;
    s->CollectComponents(all);
    for (Component* c : all)
        if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->isActiveAndEnabled()) return cam;
    return nullptr;
}

} // namespace engine
