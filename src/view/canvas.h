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

// How far the system's notch, rounded corners and gesture bar reach into the canvas from each of
// its edges, canvas pixels. Unknown (`known` false) where the front end cannot tell: the desktop
// window.
struct SafeArea {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool known = false;
};
// The safe area of the screen being drawn, as its front end last said.
inline SafeArea screenSafeArea;
// A safe area the window reported (window pixels from each edge) on the canvas drawn in it, with
// the letterbox's bars (they keep their own distance) left out.
SafeArea SafeAreaOnCanvas(float left, float right, float top, float bottom, int windowWidth, int windowHeight,
                          CanvasShape canvas);

// Where an overlay element laid out on the 1920 x 1080 canvas goes on this canvas: one in the
// outer part of a side keeps its distance from that edge (a pause button, a score, the play
// controls), one in the middle stays centred. Where the safe area is known the distance is from
// its edge; where it is not, a screen wider than 2:1 keeps a fixed margin clear at its long
// sides for a notch and rounded corners.
engine::Vector2 AnchoredOffset(engine::Vector2 designPosition, CanvasShape canvas, const SafeArea& safe = {});

} // namespace view
