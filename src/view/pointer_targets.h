// Where the frame put what can be pressed: the pointer targets of a frame's drawing, topmost
// last, and what a point of the canvas presses. Made from the scene walk's list, so the window
// only turns a finger's pixel into a canvas point.
#pragma once
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "view/affine.h"

namespace view {

struct Frame;

class PointerTargets {
public:
    // This frame's targets: every picture that takes presses and every pressable rectangle.
    void Collect(const Frame& frame);
    void Clear() { targets.clear(); }

    // The topmost object under a point of the canvas (pixels, origin top left) that stops a
    // press: a picture that is only a picture lets it through. The engine then hands the press
    // to the nearest object that takes pointer events.
    engine::GameObject* HitTest(float x, float y) const;
    // Where an object was drawn: the centre of its rectangle in canvas pixels.
    std::optional<engine::Vector2> CentreOf(const engine::GameObject* object) const;

    struct Target {
        engine::Weak<engine::GameObject> object;
        Affine fromScreen;  // canvas space (y up, origin centre) to the object's rectangle
        float halfWidth, halfHeight;
        engine::Vector2 centre;  // canvas pixels
    };
    const std::vector<Target>& All() const { return targets; }

private:
    void Add(engine::GameObject& object, const Affine& toScreen, engine::Vector2 size);
    std::vector<Target> targets;
};

} // namespace view
