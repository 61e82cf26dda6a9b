// A fresh engine with the game's scenes and its settings in memory, and the first component of
// a kind in a loaded scene: for tests that look at the scenes as data.
#pragma once
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/settings_store.h"
#include "scenes/scenes.h"

class SceneHarness {
public:
    SceneHarness() {
        engine.settings = store.get();
        RegisterGameScenes(engine);
    }
    engine::Scene& Load(int buildIndex) {
        engine.LoadScene(buildIndex);
        return *engine.ActiveScene();
    }
    engine::Engine engine;

private:
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
};

template <class T>
T* FirstComponent(const engine::Scene& scene) {
    std::vector<engine::Component*> all;
    scene.CollectComponents(all);
    for (engine::Component* c : all)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}
