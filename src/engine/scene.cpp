// Scene objects by name and path, and the scene order of components.
#include "engine/scene.h"

#include "engine/engine.h"

namespace engine {

// Owns a scene's object tree through roots_ and searches or flattens it. FindIn and Collect
// recurse depth first, taking roots and children in stored order; the pointers handed out are
// non-owning.
Scene::~Scene() { roots_.clear(); }

GameObject* Scene::CreateObject(std::string objectName, GameObject* parent) {
    if (parent) return parent->AddChild(std::move(objectName));
    auto root = std::make_unique<GameObject>(std::move(objectName), this);
    // Taken before the move below, which leaves root null.
    GameObject* raw = root.get();
    roots_.push_back(std::move(root));
    if (Engine::Exists()) Engine::Current().MarkHierarchyDirty();
    return raw;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // "Canvas/ScorePanel/Text" gives head "Canvas" and leaves "ScorePanel/Text" for the root;
    // without a slash, head is the whole path.
    std::string_view head = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss under this one tries the next.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
GameObject* FindIn(GameObject& object, std::string_view name) {
    if (object.name == name) return &object;
    for (auto& child : object.children())
        if (GameObject* found = FindIn(*child, name)) return found;
    return nullptr;
}
void Collect(const GameObject& object, std::vector<Component*>& out) {
    // Appending an object's own components before its children's gives the pre-order; out is never
    // cleared.
    for (auto& c : object.components()) out.push_back(c.get());
    for (auto& child : object.children()) Collect(*child, out);
}
} // namespace

GameObject* Scene::FindAnywhere(std::string_view objectName) const {
    for (auto& root : roots_)
        if (GameObject* found = FindIn(*root, objectName)) return found;
    return nullptr;
}

void Scene::CollectComponents(std::vector<Component*>& out) const {
    for (auto& root : roots_) Collect(*root, out);
}

} // namespace engine
