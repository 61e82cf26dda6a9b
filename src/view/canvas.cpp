// The canvas's shape on a screen, and the HUD's anchoring to its edges.
#include "view/canvas.h"

#include <algorithm>
#include <cmath>

namespace view {

// Clamps the aspect, then fixes one side and derives the other: 2400 x 1080 gives 2400 x 1080,
// 1024 x 768 gives 1920 x 1440, and 3840 x 1080 is held to 21:9, so 2520 x 1080. An empty window
// gets the default shape.
CanvasShape CanvasFor(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const double aspect = std::clamp(static_cast<double>(windowWidth) / windowHeight, 4.0 / 3.0, 21.0 / 9.0);
    if (aspect >= 16.0 / 9.0) return {static_cast<int>(std::lround(kCanvasHeight * aspect)), kCanvasHeight};
    return {kCanvasWidth, static_cast<int>(std::lround(kCanvasWidth / aspect))};
}

SafeArea SafeAreaOnCanvas(float left, float right, float top, float bottom, int windowWidth, int windowHeight,
                          CanvasShape canvas) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // The smaller ratio fits the whole canvas in the window; what is left over on the other axis
    // is split into two equal bars.
    const float scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(canvas.width),
                                 static_cast<float>(windowHeight) / static_cast<float>(canvas.height));
    const float barX = (static_cast<float>(windowWidth) - static_cast<float>(canvas.width) * scale) / 2;
    const float barY = (static_cast<float>(windowHeight) - static_cast<float>(canvas.height) * scale) / 2;
    // An inset that ends inside the bar counts as 0. With a bar of 660 and scale 1, an inset of
    // 700 reaches 40 into the canvas.
    const auto in = [scale](float inset, float bar) { return std::max(0.0f, inset - bar) / scale; };
    return {in(left, barX), in(right, barX), in(top, barY), in(bottom, barY), true};
}

engine::Vector2 AnchoredOffset(engine::Vector2 p, CanvasShape canvas, const SafeArea& safe) {
    constexpr float kNotchInset = 72;  // canvas pixels kept clear at a phone's long sides
    const float spareX = static_cast<float>(canvas.width - kCanvasWidth) / 2;
    const float spareY = static_cast<float>(canvas.height - kCanvasHeight) / 2;
    // How far in each edge the layout's own edge now is.
    SafeArea in = safe;
    // Capped at the spare width, so this guessed margin never pushes a control inward of its
    // designed place; a known inset may.
    if (!safe.known) in.left = in.right = canvas.width > 2 * canvas.height ? std::min(spareX, kNotchInset) : 0.0f;
    engine::Vector2 by{0, 0};
    // Positions are measured from the centre, and beyond 480 counts as a side. On an unknown 2400
    // x 1080 canvas spareX is 240 and the margin 72, so x = -800 moves by -168.
    if (std::fabs(p.x) > kCanvasWidth / 4.0f) by.x = p.x < 0 ? -(spareX - in.left) : spareX - in.right;
    // Positive y is up, hence the top inset for it; the limit here is 270.
    if (std::fabs(p.y) > kCanvasHeight / 4.0f) by.y = p.y < 0 ? -(spareY - in.bottom) : spareY - in.top;
    return by;
}

} // namespace view
