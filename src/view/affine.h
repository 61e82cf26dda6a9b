// A 2D affine map (2x2 linear part and a translation): how an object's local rectangle lands
// on the canvas. Built from the engine's 3D transforms by projecting onto the screen plane, so
// a turn about y (a character facing the other way) comes out as a mirror image.
#pragma once
#include <cmath>

#include "engine/math.h"

namespace view {

struct Affine {
    // x' = a*x + b*y + tx ; y' = c*x + d*y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    engine::Vector2 Apply(engine::Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    engine::Vector2 ApplyLinear(engine::Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }

    // this ∘ o: apply o first.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }

    static Affine Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float s) { return {s, 0, 0, s, 0, 0}; }
    static Affine RotationDegrees(float deg) {
        const float r = deg * engine::kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, -sn, sn, cs, 0, 0};
    }
    // The local-to-parent map of a transform, seen on the screen plane.
    static Affine FromLocal(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale) {
        const engine::Vector3 ex = rotation * engine::Vector3{scale.x, 0, 0};
        const engine::Vector3 ey = rotation * engine::Vector3{0, scale.y, 0};
        return {ex.x, ey.x, ex.y, ey.y, position.x, position.y};
    }
};

} // namespace view
