// The children of an object, or the roots of a scene, in their order. Destroying a batch of
// siblings in one frame takes each out where it stands and leaves a hole, closed before the
// list is read again: each destroy costs the same however many siblings it has, and nothing
// ever sees a hole, so the batch sees the list exactly as if each had been erased at once.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class ObjectList {
public:
    using Items = std::vector<std::unique_ptr<GameObject>>;
    ObjectList();
    ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // Every read closes the holes first.
    const Items& items() const {
        if (holes != 0) CloseHoles();
        return list;
    }
    Items::const_iterator begin() const { return items().begin(); }
    Items::const_iterator end() const { return items().end(); }
    std::size_t size() const { return items().size(); }
    const std::unique_ptr<GameObject>& operator[](std::size_t i) const { return items()[i]; }

    void push_back(std::unique_ptr<GameObject> object);
    // Takes an object out of the list, closing its place at once; null when it is not here.
    std::unique_ptr<GameObject> Take(const GameObject* object);
    // The same, leaving a hole where it stood (closed at the next read).
    std::unique_ptr<GameObject> TakeLeavingHole(const GameObject* object);
    void clear();

private:
    std::size_t IndexOf(const GameObject* object) const;
    void CloseHoles() const;

    // Holes are closed by reads, which are const for their callers.
    mutable Items list;
    mutable std::size_t holes = 0;
};

} // namespace engine
