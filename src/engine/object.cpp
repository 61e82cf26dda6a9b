// Objects, transforms and components: hierarchy, activation, liveness and copies.
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"

namespace engine {

// ---- Liveness -------------------------------------------------------------------------

namespace {
// A slot's number is bumped both when it is handed out and when it is given back, so an id matches
// its slot only between those two moments. The first Acquire gives {1, 1}; releasing it moves slot
// 1 to 2, and the next Acquire gives {1, 3}, which the old {1, 1} can never be mistaken for.
struct LivenessTable {
    std::vector<uint32_t> generations{0};  // slot 0 is never used
    std::vector<uint32_t> freeSlots;
};
// A function-local static is built on first use, so ids can be acquired even while other globals
// are still being constructed.
LivenessTable& Table() {
    static LivenessTable table;
    return table;
}
} // namespace

Liveness::Id Liveness::Acquire() {
    auto& t = Table();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    uint32_t& g = t.generations[slot];
    // On overflow the count skips 0, so no id is ever issued with generation 0.
    if (++g == 0) g = 1;
    return Id{slot, g};
}

void Liveness::Release(Id id) {
    auto& t = Table();
    // A stale or repeated release must stop here: pushing the slot twice would later hand it to
    // two owners at once.
    if (id.slot == 0 || id.slot >= t.generations.size() || t.generations[id.slot] != id.generation) return;
    if (++t.generations[id.slot] == 0) t.generations[id.slot] = 1;
    t.freeSlots.push_back(id.slot);
}

bool Liveness::Alive(Id id) {
    auto& t = Table();
    return id.slot != 0 && id.slot < t.generations.size() && t.generations[id.slot] == id.generation;
}

// ---- ObjectList -----------------------------------------------------------------------

ObjectList::ObjectList() = default;
ObjectList::~ObjectList() = default;

// The index is read before the append, so it is the position the object is about to take, holes
// counted.
void ObjectList::push_back(std::unique_ptr<GameObject> object) {
    object->siblingIndex_ = list.size();
    list.push_back(std::move(object));
}

// Returns list.size() when the object is not in this list. The object is dereferenced for its
// stored index, so it must not be null.
std::size_t ObjectList::IndexOf(const GameObject* object) const {
    // The index an object keeps is where it stands; a search is only the fallback.
    const std::size_t at = object->siblingIndex_;
    // The stored index may be out of date or belong to another list, so it counts only if the
    // entry there really is this object.
    if (at < list.size() && list[at].get() == object) return at;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object) return i;
    return list.size();
}

// The emptied entry stays as a null, so the stored indices of later siblings remain right and a
// removal shifts nothing. Null comes back if the object is not here.
std::unique_ptr<GameObject> ObjectList::TakeLeavingHole(const GameObject* object) {
    const std::size_t at = IndexOf(object);
    if (at == list.size()) return nullptr;
    ++holes;
    return std::move(list[at]);
}

std::unique_ptr<GameObject> ObjectList::Take(const GameObject* object) {
    std::unique_ptr<GameObject> taken = TakeLeavingHole(object);
    if (taken) CloseHoles();
    return taken;
}

void ObjectList::CloseHoles() const {
    // Removal keeps the siblings' order, but everything after a hole moves down, so the indices
    // are renumbered afterwards.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->siblingIndex_ = i;
    holes = 0;
}

void ObjectList::clear() {
    list.clear();
    holes = 0;
}

// ---- Transform ------------------------------------------------------------------------

Transform* Transform::parent() const {
    GameObject* p = owner->parent();
    return p ? &p->transform() : nullptr;
}

// Scale, then rotate, then translate, then the same in each ancestor outward. With scale 2, no
// rotation and localPosition (3, 0, 0), local (1, 0, 0) becomes (5, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vector3 p = localRotation * scaled + localPosition;
    const Transform* up = parent();
    return up ? up->TransformPoint(p) : p;
}

Vector3 Transform::position() const {
    const Transform* up = parent();
    // localPosition is already in the parent's space, so this object's own scale and rotation play
    // no part.
    return up ? up->TransformPoint(localPosition) : localPosition;
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * localRotation : localRotation;
}

// Undoes TransformPoint in reverse: the outermost ancestor first, then here translation, rotation
// and scale. With scale 2 and localPosition (3, 0, 0), (5, 0, 0) gives 2 after the subtraction and
// 1 after the division.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* up = parent();
    Vector3 inParent = up ? up->InverseTransformPoint(world) : world;
    Vector3 d = inParent - localPosition;
    // The conjugate equals the inverse only for a unit quaternion, so localRotation must be kept
    // normalized.
    Quaternion inv{-localRotation.x, -localRotation.y, -localRotation.z, localRotation.w};
    Vector3 r = inv * d;
    // An axis scaled to 0 has no inverse; it yields 0 instead of an infinity or NaN.
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return Vector3{safe(r.x, localScale.x), safe(r.y, localScale.y), safe(r.z, localScale.z)};
}

void Transform::SetPosition(Vector3 world) {
    const Transform* up = parent();
    // The conversion goes through the parent, not this transform, because localPosition is
    // measured in the parent's space.
    localPosition = up ? up->InverseTransformPoint(world) : world;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = owner->Find(path);
    return found ? &found->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner->children().size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner->children()[static_cast<size_t>(index)]->transform();
}

// ---- Component ------------------------------------------------------------------------

Component::Component() : id(Liveness::Acquire()) {}
// A copy gets an id of its own, so destroying one leaves the other alive. The owner is not carried
// over; CloneTree sets it.
Component::Component(const Component& other)
    : enabled(other.enabled), hasUpdate(other.hasUpdate), hasLateUpdate(other.hasLateUpdate), id(Liveness::Acquire()) {}
Component::~Component() { Liveness::Release(id); }

Transform& Component::transform() const { return owner->transform(); }

// The owner test lets a component be asked before it is attached to an object.
bool Component::isActiveAndEnabled() const { return enabled && owner && owner->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().scheduler().Start(this, {}, false, std::move(routine));
}

// The named form returns no handle, so such a routine is stopped by its name or along with all the
// others.
void Component::StartCoroutine(std::string_view name, Routine routine) {
    Engine::Current().scheduler().Start(this, name, true, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().scheduler().StopHandle(this, handle); }
void Component::StopCoroutine(std::string_view name) { Engine::Current().scheduler().StopName(this, name); }
void Component::StopAllCoroutines() { Engine::Current().scheduler().StopAll(this); }

void Component::ScheduleInvoke(std::string_view name, MethodRef method, float delay, float period) {
    Engine::Current().scheduler().ScheduleInvoke(this, name, method, delay, period);
}
void Component::CancelInvoke(std::string_view name) { Engine::Current().scheduler().CancelInvoke(this, name); }
void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvokes(this); }
bool Component::IsInvoking(std::string_view name) const {
    return Engine::Current().scheduler().IsInvoking(this, name);
}

// ---- GameObject -----------------------------------------------------------------------

GameObject::GameObject(std::string name, Scene* scene)
    : name(std::move(name)), transform_(*this), scene_(scene), id(Liveness::Acquire()) {}

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it hangs on.
    children_.clear();
    components_.clear();
    // The id goes last, so component destructors still find their object alive.
    Liveness::Release(id);
}

GameObject* GameObject::AddChild(std::string childName) {
    auto child = std::make_unique<GameObject>(std::move(childName), scene_);
    GameObject* raw = child.get();
    raw->parent_ = this;
    // The child starts with the parent's effective state; its components are woken later, as
    // Attach adds them.
    raw->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    if (Engine::Exists()) Engine::Current().MarkHierarchyDirty();
    return raw;
}

// Follows names one level per path part and does not search deeper by itself. An empty path gives
// the object itself, so "a/" finds the same child as "a".
GameObject* GameObject::Find(std::string_view path) {
    if (path.empty()) return this;
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& child : children_) {
        if (child->name == head) {
            if (slash == std::string_view::npos) return child.get();
            // Siblings may share a name: if the first "a" has no "b" below it, "a/b" goes on to
            // the next "a".
            if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

// Changes the object's own switch. Under an inactive parent that is all that happens, since the
// effective state stays off.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Descendants depend on this object only through its effective state, so if that is unchanged
    // the whole subtree can be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!now) {
        // Hiding stops the routines of the hidden components (their invocations go on).
        if (Engine::Exists())
            for (auto& c : components_) Engine::Current().scheduler().StopAll(c.get());
    }
    // Children are refreshed before this object is woken, so AwakeTree is called for a newly
    // active child ahead of its parent.
    for (auto& child : children_) child->RefreshActive(now);
    if (now && Engine::Exists()) Engine::Current().AwakeTree(this);
}

// Moves the object to the end of the new parent's children, or of the scene's roots for null. The
// local position, rotation and scale stay as they are, so the place in the world can change.
void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // The old list is chosen through parent_, so this must run before parent_ is reassigned.
    std::unique_ptr<GameObject> self = (parent_ ? parent_->children_ : scene_->roots_).Take(this);
    if (!self) return;
    parent_ = newParent;
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
        RefreshActive(newParent->activeInHierarchy_);
    } else {
        scene_->roots_.push_back(std::move(self));
        RefreshActive(true);
    }
    if (Engine::Exists()) Engine::Current().MarkHierarchyDirty();
}

// Takes ownership. The owner is set before anything is woken; on an inactive object waking waits
// until RefreshActive turns it on.
void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    components_.push_back(std::move(component));
    if (Engine::Exists()) {
        Engine::Current().MarkHierarchyDirty();
        if (activeInHierarchy_) Engine::Current().AwakeTree(this);
    }
}

// Builds a detached copy of the whole subtree and wakes nothing, so no component is woken in a
// half-built tree. The caller sets the top object's parent_, puts it in a list and wakes it.
std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& from, Scene* scene, bool parentActive) {
    auto copy = std::make_unique<GameObject>(from.name, scene);
    copy->transform_.localPosition = from.transform_.localPosition;
    copy->transform_.localRotation = from.transform_.localRotation;
    copy->transform_.localScale = from.transform_.localScale;
    copy->transform_.size = from.transform_.size;
    copy->activeSelf_ = from.activeSelf_;
    // Worked out afresh from the new place, because the original may sit under a parent in a
    // different state.
    copy->activeInHierarchy_ = parentActive && from.activeSelf_;
    for (auto& c : from.components_) {
        std::unique_ptr<Component> component = c->Clone();
        component->owner = copy.get();
        copy->components_.push_back(std::move(component));
    }
    for (auto& child : from.children_) {
        auto childCopy = CloneTree(*child, scene, copy->activeInHierarchy_);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Engine& engine = Engine::Current();
    Scene* scene = parent ? parent->scene() : engine.ActiveScene();
    bool parentActive = parent ? parent->activeInHierarchy() : true;
    std::unique_ptr<GameObject> copy = GameObject::CloneTree(original, scene, parentActive);
    GameObject* raw = copy.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : scene->roots_).push_back(std::move(copy));
    engine.MarkHierarchyDirty();
    // Waking comes last, once the copy is linked to its parent and listed, so woken components can
    // reach their surroundings.
    if (raw->activeInHierarchy()) engine.AwakeTree(raw);
    return raw;
}

// Deletes nothing itself but passes the request to the engine; null, or a call when no engine
// exists, does nothing.
void Destroy(GameObject* object) {
    if (object && Engine::Exists()) Engine::Current().RequestDestroy(object);
}

} // namespace engine
