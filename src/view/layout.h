// What a frame put where, for the layout check: its texts, controls, pictures and screen-wide
// dims as boxes on the canvas (pixels, origin top left), in drawing order, and the check's rules
// on them. A text or a control must not overlap another (a label on its own button is its
// own), a text must not sit on an overlay picture that is not its own (a banner, a praise word),
// and no text, control or overlay picture may be cut by the screen's edge. Whatever a
// screen-wide dim covers (the HUD under a panel) is put away and not checked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "view/canvas.h"

namespace engine {
class GameObject;
}

namespace view {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

struct Placed {
    enum class Kind : uint8_t { Text, Control, Picture, Dim };
    Kind kind;
    const engine::GameObject* object;
    Box box;
    float alpha;   // as drawn
    bool world;    // moves with the camera
    bool scenery;  // a backdrop or a strip across the screen
};

// The object of a box (with its parent, and a text's first words) and where the box is.
std::string Describe(const Placed& p);

// The faults of one frame's boxes on a canvas of that shape, each as a line naming the objects.
std::vector<std::string> LayoutFaults(const std::vector<Placed>& placed, CanvasShape canvas);

} // namespace view
