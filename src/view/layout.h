// What a frame put where, for the layout check: its texts, controls, pictures and screen-wide
// dims as boxes on the canvas (pixels, origin top left), in drawing order, and the check's rules
// on them. A text or a control must not overlap another (a label on its own button is its
// own), a text must not sit on an overlay picture that is not its own (a banner, a praise word),
// no overlay picture may lie over part of a control (a critter on a button), and no text,
// control or overlay picture may be cut by the screen's edge. Whatever a
// screen-wide dim covers (the HUD under a panel) is put away and not checked.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "view/canvas.h"
#include "view/pointer_targets.h"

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
    // The smallest lettering in it, canvas pixels: a text's font size (its em), a picture's
    // smallest drawn-in words and the least pitch between two of its stacked lines (0: none).
    float letters = 0, pitch = 0;
};

// Whether the object is the ancestor or lies under it.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor);

// The object of a box (with its parent, and a text's first words) and where the box is.
std::string Describe(const Placed& p);

// The faults of one frame's boxes on a canvas of that shape, each as a line naming the objects.
std::vector<std::string> LayoutFaults(const std::vector<Placed>& placed, CanvasShape canvas);

// The least a finger and an eye need on the smallest screen the game is shown on: a phone held
// sideways, 360 CSS pixels high, whose canvas is the scenes' 1080 rows (a third of a CSS pixel
// to a canvas pixel, whatever its width). Sizes in CSS pixels.
struct Minimums {
    float cssPerCanvas = 360.0f / 1080.0f;
    float control = 44;      // a touch target's height and width
    float mainControl = 48;  // ... of the controls a screen is played with (`isMain`)
    float letters = 12;      // a font's size, its em: what the CSS pixel sizes of letters count
    float pitch = 14;        // between two stacked lines of a picture's words
};

// Controls whose touch target (the frame's pointer targets of the control and what lies within
// it) is narrower or lower than the least, and texts and overlay pictures whose words are
// smaller or stacked closer than the least, among what the frame shows over its topmost dim.
std::vector<std::string> SizeFaults(const std::vector<Placed>& placed, const std::vector<PointerTargets::Target>& targets,
                                    const std::function<bool(const engine::GameObject&)>& isMain,
                                    const Minimums& least = {});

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
