// Where things were drawn in the last frame: what a point of the canvas presses, topmost first.
#include "platform/sdl/renderer.h"

#include <cmath>
#include <optional>

#include "platform/sdl/renderer_parts.h"

namespace sdl {

using engine::GameObject;
using engine::Vector2;
using namespace render;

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
        if (std::fabs(local.x) <= it->halfWidth && std::fabs(local.y) <= it->halfHeight) return object;
    }
    return nullptr;
}

std::optional<SDL_FPoint> Renderer::CentreOf(const GameObject* object) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->object.Get() == object) return it->centre;
    return std::nullopt;
}

} // namespace sdl
