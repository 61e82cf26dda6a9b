/*
 * Searches the active scene's components for the first that is also an Inspectable; without a
 * scene or a match, the answer is nullptr.
 */
#include "core/scriptable.h"

#include "engine/engine.h"

Inspectable* FindInspectable() {
    engine::Scene* scene = engine::Engine::Current().ActiveScene();
    if (!scene) return nullptr;
    std::vector<engine::Component*> all;
    scene->CollectComponents(all);
    for (engine::Component* c : all)
        if (auto* i = dynamic_cast<Inspectable*>(c)) return i;
    return nullptr;
}
