// The canvas's shape on a screen, and the HUD's anchoring to its edges.
#include "view/canvas.h"

#include <algorithm>
#include <cmath>

namespace view {

CanvasShape CanvasFor(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const double aspect = std::clamp(static_cast<double>(windowWidth) / windowHeight, 4.0 / 3.0, 21.0 / 9.0);
    if (aspect >= 16.0 / 9.0) return {static_cast<int>(std::lround(kCanvasHeight * aspect)), kCanvasHeight};
    return {kCanvasWidth, static_cast<int>(std::lround(kCanvasWidth / aspect))};
}

engine::Vector2 AnchoredOffset(engine::Vector2 p, CanvasShape canvas) {
    constexpr float kNotchInset = 72;  // canvas pixels kept clear at a phone's long sides
    const float spareX = static_cast<float>(canvas.width - kCanvasWidth) / 2;
    const float spareY = static_cast<float>(canvas.height - kCanvasHeight) / 2;
    const float inset = canvas.width > 2 * canvas.height ? std::min(spareX, kNotchInset) : 0.0f;
    engine::Vector2 by{0, 0};
    if (std::fabs(p.x) > kCanvasWidth / 4.0f) by.x = std::copysign(spareX - inset, p.x);
    if (std::fabs(p.y) > kCanvasHeight / 4.0f) by.y = std::copysign(spareY, p.y);
    return by;
}

} // namespace view
