// A scene: a named set of root objects built from scene data by a builder function.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string name;
    const int buildIndex;

    GameObject* CreateObject(std::string objectName, GameObject* parent = nullptr);
    // A root by name, or a path from a root ("Canvas/ScorePanel/Text"). Hidden objects too.
    GameObject* Find(std::string_view path) const;
    // Depth-first search of the whole scene for an object of that name.
    GameObject* FindAnywhere(std::string_view objectName) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_.items(); }

    // Depth-first pre-order: the order of frame updates and of drawing.
    void CollectComponents(std::vector<Component*>& out) const;

private:
    friend class GameObject;
    friend class Engine;
    friend GameObject* Instantiate(const GameObject& original, GameObject* parent);
    ObjectList roots_;
};

// Builds a scene's objects and components.
using SceneBuilder = std::function<void(Scene&)>;

} // namespace engine
