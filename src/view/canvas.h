// The canvas the scenes are laid out on, the shape it takes on the screen, and where the HUD's
// edge controls go on a canvas of another shape.
#pragma once
#include "engine/math.h"

namespace view {

// The canvas every scene is laid out on.
inline constexpr int kCanvasWidth = 1920;
inline constexpr int kCanvasHeight = 1080;

// A window of another shape gets a canvas of its own shape: as high as the scenes' and wider
// (a phone is 19.5:9 to 20:9), up to 21:9, or as wide and higher, down to 4:3. Past those it
// is letterboxed. The world keeps its scale (the camera's orthographic size spans the 1080
// rows), so a wider screen shows more of the place round the same play.
struct CanvasShape {
    int width = kCanvasWidth, height = kCanvasHeight;
    bool operator==(const CanvasShape&) const = default;
};
CanvasShape CanvasFor(int windowWidth, int windowHeight);
// The shape of the canvas being drawn and pressed (one game window a process).
inline CanvasShape screenCanvas;

// Where an overlay element laid out on the 1920 x 1080 canvas goes on this canvas: one in the
// outer part of a side keeps its distance from that edge (a pause button, a score, the play
// controls), one in the middle stays centred. On a screen wider than 2:1 edge controls also keep
// clear of a notch and rounded corners.
engine::Vector2 AnchoredOffset(engine::Vector2 designPosition, CanvasShape canvas);

} // namespace view
