// Scene objects, their transforms and the components attached to them.
// An object owns its children and its components; a scene owns its root objects. Everything
// that can be referred to across frames (objects, components) carries a generational id, so a
// reference kept past its target's destruction reads as empty instead of dangling (`Weak<T>`).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object_list.h"
#include "engine/routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;

// Process-wide table of live objects and components. A slot's generation changes when its
// owner dies, so a stale (slot, generation) pair is detected rather than dereferenced.
class Liveness {
public:
    struct Id { uint32_t slot = 0; uint32_t generation = 0; };
    static Id Acquire();
    static void Release(Id id);
    static bool Alive(Id id);
};

// A reference that reads as null once its target has been destroyed (or its scene unloaded).
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) { Set(target); }  // NOLINT: implicit on purpose, like assigning a reference
    void Set(T* target) {
        ptr = target;
        if (target) id = target->LivenessId();
    }
    T* Get() const { return ptr && Liveness::Alive(id) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
private:
    T* ptr = nullptr;
    Liveness::Id id;
};

// Position, rotation and scale relative to the parent; `size` is the rectangle of a UI
// element (width, height) in canvas units, used for drawing and hit-testing.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};
    Vector2 size{0, 0};

    GameObject& gameObject() const { return *owner; }
    Transform* parent() const;
    Vector3 position() const;               // world position
    void SetPosition(Vector3 world);
    Quaternion rotation() const;            // world rotation
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Transform* Find(std::string_view path) const;  // child by name or "a/b/c" path
    int childCount() const;
    Transform* GetChild(int index) const;
private:
    GameObject* owner;
};

// Lifecycle of a component: Awake when it first becomes active, Start before its first
// frame update, Update and LateUpdate every frame while its object is active in the
// hierarchy and it is enabled, OnDestroy when it or its object is destroyed.
// Hiding an object (or a parent) stops the routines of its components; timed invocations
// keep their schedule while hidden. This is the one place that rule is stated.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&);
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    // Pointer events on this component's object (see EventSystem).
    virtual void OnPointerDown(GameObject* /*selected*/) {}
    virtual void OnPointerUp(GameObject* /*selected*/) {}
    // True for components that take pointer events; a press bubbles up to the nearest such object.
    virtual bool HandlesPointer() const { return false; }
    // Copies this component for Instantiate. References to other objects are copied as they are.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // A short type name for traces and scene checks.
    virtual const char* TypeName() const = 0;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    bool isActiveAndEnabled() const;
    bool enabled = true;

    // Routines. A routine started by name can only be stopped by name.
    RoutineHandle StartCoroutine(Routine routine);
    void StartCoroutine(std::string_view name, Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StartCoroutine(RoutineName name, Routine routine) { StartCoroutine(name.name, std::move(routine)); }
    void StopCoroutine(RoutineName name) { StopCoroutine(name.name); }
    void StopAllCoroutines();

    // Timed invocations of a method by name, on scaled time.
    template <class T>
    void Invoke(std::string_view name, void (T::*method)(), float delay) {
        ScheduleInvoke(name, MakeThunk(method), delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(std::string_view name, void (T::*method)(), float delay, float period) {
        ScheduleInvoke(name, MakeThunk(method), delay, period);
    }
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    Liveness::Id LivenessId() const { return id; }
    bool awoken = false;
    bool started = false;
    // Whether the class has its own Update / LateUpdate; the frame loop skips the others.
    bool hasUpdate = true;
    bool hasLateUpdate = true;

    using Thunk = void (*)(Component*, const void* method);
    struct MethodRef {
        Thunk thunk = nullptr;
        alignas(void*) unsigned char storage[2 * sizeof(void*)] = {};
    };

private:
    friend class GameObject;
    friend class Engine;
    template <class T>
    static MethodRef MakeThunk(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(MethodRef::storage));
        MethodRef ref;
        ref.thunk = [](Component* self, const void* m) {
            auto fn = *static_cast<void (T::* const*)()>(m);
            (static_cast<T*>(self)->*fn)();
        };
        __builtin_memcpy(ref.storage, &method, sizeof(method));
        return ref;
    }
    void ScheduleInvoke(std::string_view name, MethodRef method, float delay, float period);

    GameObject* owner = nullptr;
    Liveness::Id id;
};

// CRTP helper that gives a component its Clone, and tells the frame loop whether the class
// has an Update or LateUpdate of its own (found at compile time). A class that adds an
// Update below another ComponentOf class must itself derive from ComponentOf.
template <class Derived>
class ComponentOf : public Component {
public:
    ComponentOf() {
        hasUpdate = !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
        hasLateUpdate = !std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>;
    }
    ComponentOf(const ComponentOf& other) : Component(other) {
        hasUpdate = other.hasUpdate;
        hasLateUpdate = other.hasLateUpdate;
    }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class GameObject {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_.items(); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* AddChild(std::string childName);
    GameObject* Find(std::string_view path);  // child by name or "a/b" path, hidden ones too
    // Moves this object under another parent (nullptr: a root of its scene).
    void SetParent(GameObject* newParent);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    Liveness::Id LivenessId() const { return id; }
    bool destroyPending = false;

private:
    friend class Scene;
    friend class Engine;
    friend class ObjectList;
    friend GameObject* Instantiate(const GameObject& original, GameObject* parent);
    static std::unique_ptr<GameObject> CloneTree(const GameObject& from, Scene* scene, bool parentActive);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);

    Transform transform_;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    ObjectList children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::size_t siblingIndex_ = 0;  // where it stands in its parent's (or scene's) list
    Liveness::Id id;
};

// Copies a template object, its children and components under a new parent.
GameObject* Instantiate(const GameObject& original, GameObject* parent);
// Destroys an object (and its children) at the end of the frame.
void Destroy(GameObject* object);

} // namespace engine
