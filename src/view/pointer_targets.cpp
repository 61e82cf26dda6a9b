// The pointer targets of a frame: what a point of the canvas presses, topmost first.
#include "view/pointer_targets.h"

#include <cmath>

#include "engine/ui.h"
#include "view/canvas.h"
#include "view/draw_list.h"

namespace view {

using engine::GameObject;
using engine::Vector2;

namespace {

// Canvas space (origin at the centre, y up) to pixels (origin top left), and back.
Vector2 ToPixels(Vector2 p) {
    return {p.x + static_cast<float>(screenCanvas.width) / 2.0f, static_cast<float>(screenCanvas.height) / 2.0f - p.y};
}
Vector2 FromPixels(float x, float y) {
    return {x - static_cast<float>(screenCanvas.width) / 2.0f, static_cast<float>(screenCanvas.height) / 2.0f - y};
}

bool HandlesPointer(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->HandlesPointer()) return true;
    return false;
}

bool HoldsShownControl(const GameObject& object) {
    for (const auto& child : object.children())
        if (child->activeSelf() && (HandlesPointer(*child) || HoldsShownControl(*child))) return true;
    return false;
}

// Whether what was drawn for the object stops a press. A control does, and so does whatever
// holds one (a panel, a page with its close button) and a backdrop meant to stop presses; a
// picture that is only a picture (a speech bubble, the score panel, a character) lets the
// press through to what lies under it.
bool StopsPresses(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (HandlesPointer(*o)) return true;
    for (const auto& c : object.components())
        if (const auto* image = dynamic_cast<const engine::Image*>(c.get())) {
            if (image->blocksPresses) return true;
            break;
        }
    return HoldsShownControl(object);
}

} // namespace

void PointerTargets::Collect(const Frame& frame) {
    targets.clear();
    for (const DrawItem& item : frame.items) {
        if (item.kind == DrawItem::Kind::Hit) {
            Add(*item.object, item.ctx.toScreen, item.size);
        } else if (item.kind == DrawItem::Kind::Image && item.size.x > 0 && item.size.y > 0 && item.ctx.blocks) {
            // A tint or a blocker of the whole design canvas covers the whole screen.
            const Vector2 size = item.ctx.fillsScreen ? Vector2{static_cast<float>(screenCanvas.width),
                                                                static_cast<float>(screenCanvas.height)}
                                                      : item.size;
            Add(*item.object, item.ctx.toScreen, size);
        }
    }
}

void PointerTargets::Add(GameObject& object, const Affine& m, Vector2 size) {
    if (std::fabs(m.Determinant()) < 1e-9f) return;
    targets.push_back({engine::Weak<GameObject>(&object), m.Inverse(), size.x / 2, size.y / 2, ToPixels(m.Apply({0, 0}))});
}

GameObject* PointerTargets::HitTest(float x, float y) const {
    const Vector2 p = FromPixels(x, y);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        GameObject* object = it->object.Get();
        if (!object) continue;
        const Vector2 local = it->fromScreen.Apply(p);
        if (std::fabs(local.x) <= it->halfWidth && std::fabs(local.y) <= it->halfHeight && StopsPresses(*object))
            return object;
    }
    return nullptr;
}

std::optional<Vector2> PointerTargets::CentreOf(const GameObject* object) const {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->object.Get() == object) return it->centre;
    return std::nullopt;
}

} // namespace view
