// Where things were drawn in the last frame: what a point of the canvas presses, topmost first.
#include "platform/sdl/renderer.h"

#include <cmath>
#include <optional>

#include "engine/ui.h"
#include "platform/sdl/renderer_parts.h"

namespace sdl {

using engine::GameObject;
using engine::Vector2;
using namespace render;

namespace {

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
    if (const auto* image = First<engine::Image>(object); image && image->blocksPresses) return true;
    return HoldsShownControl(object);
}

} // namespace

void Renderer::AddHit(GameObject& object, const Affine& m, Vector2 size) {
    if (std::fabs(m.Determinant()) < 1e-9f) return;
    hits.push_back({engine::Weak<GameObject>(&object), m.Inverse(), size.x / 2, size.y / 2, ToPixels(m.Apply({0, 0}))});
}

GameObject* Renderer::HitTest(float x, float y) const {
    const Vector2 p = FromPixels(x, y);
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        GameObject* object = it->object.Get();
        if (!object) continue;
        const Vector2 local = it->fromScreen.Apply(p);
        if (std::fabs(local.x) <= it->halfWidth && std::fabs(local.y) <= it->halfHeight && StopsPresses(*object))
            return object;
    }
    return nullptr;
}

std::optional<SDL_FPoint> Renderer::CentreOf(const GameObject* object) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->object.Get() == object) return it->centre;
    return std::nullopt;
}

} // namespace sdl
