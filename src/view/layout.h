// What a frame put where, for the layout check: its texts, controls, pictures and screen-wide
// dims as boxes on the canvas (pixels, origin top left), in drawing order, and the check's rules
// on them. A text or a control must not overlap another (a label on its own button is its
// own), a text must not sit on an overlay picture that is not its own (a banner, a praise word),
// no overlay picture may lie over part of a control (a critter on a button), and no text,
// control or overlay picture may be cut by the screen's edge. Whatever a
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
    enum class Kind : uint8_t { Text, Control, Picture, Dim, Meter };
    Kind kind;
    const engine::GameObject* object;
    Box box;
    float alpha;   // as drawn
    bool world;    // moves with the camera
    bool scenery;  // a backdrop or a strip across the screen
};

// Whether the object is the ancestor or lies under it.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor);

// The object of a box (with its parent, and a text's first words) and where the box is.
std::string Describe(const Placed& p);

// The faults of one frame's boxes on a canvas of that shape, each as a line naming the objects.
std::vector<std::string> LayoutFaults(const std::vector<Placed>& placed, CanvasShape canvas);

// What a player sees of the people (view/sight.cpp): no two faces together and no face under a
// figure in front of it (with `standing`, everyone at rest: no face on another figure at all),
// no meter over a face or another meter, a shown meter by its owner's head and whole on the
// screen, no word bubble under a panel, and a text inside the card it is written on, clear of
// the card's frame.
std::vector<std::string> SightFaults(const std::vector<Placed>& placed, CanvasShape canvas, bool standing = false);

// A meter that tells nothing (view/sight.cpp): shown empty while its owner does not watch the
// player. `watched` holds the meters whose owners watch him now: farting would fill them.
std::vector<std::string> IdleMeterFaults(const std::vector<Placed>& placed,
                                         const std::vector<const engine::GameObject*>& watched);

// A frame as drawn, 0xRRGGBBAA a pixel, rows top down, `width` x `height` for the whole canvas.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
};
// Straight cuts in the picture (view/sight.cpp): the edge of a world picture's box, inside the
// screen, along which the frame changes sharply over a long run: its art was cut off there (a
// tree crown sliced by its strip's edge, a toy by a swimmer's picture drawn over it).
std::vector<std::string> CutFaults(const std::vector<Placed>& placed, CanvasShape canvas, const FramePixels& frame);

// Art that stops short of the screen's edge (view/sight.cpp): a strip along the left or the
// right side of the frame, a twenty-fifth of its width or more, all of one flat colour from
// top to bottom (a tint where the scenery or the desk should go on).
std::vector<std::string> BareEdgeFaults(const FramePixels& frame);

} // namespace view
