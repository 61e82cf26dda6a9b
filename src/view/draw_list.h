// The view's list of drawing: what a front end draws, item by item, as plain values, and
// what the pointer's targets and the layout check read. The walk (scene_walk.h) makes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "view/affine.h"

namespace engine {
class GameObject;
}

namespace view {

class ParticleView;

// How an object is drawn: where its local space lands on the canvas (y up, origin centre) and
// what its parents have made of it.
struct Context {
    Affine toScreen;            // object's local space to canvas
    float alpha = 1;
    engine::Color tint{1, 1, 1, 1};
    bool blocks = true;         // takes pointer presses (a canvas group may turn it off)
    bool interactable = true;
    bool world = false;         // under a world canvas: lit by the scene's light
    bool curtain = false;       // under a fade animator: the fade level is the pictures' alpha
    bool anchors = false;       // the parent is a layout of the whole screen: children keep to its edges
    bool fillsScreen = false;   // an overlay object of the whole design canvas: a tint covers this canvas
};

// One thing to draw, in drawing order, as plain values: a front end draws it without looking
// at the scene.
struct DrawItem {
    enum class Kind : uint8_t {
        Image,      // the picture `sprite` (a pose's, or the image's own) in `color`
        Hit,        // a pressable rectangle with no picture (a button without one, a slider)
        Slider,     // a gauge `fill` full, its fill the picture `sprite` when it has one
        Text,       // `words` at `fontSize` in `color`
        Particles,  // `puffs`, over the scenery of their canvas
        Group,      // the end of a worded character's drawing: its bounds are those of items [first, here),
                    // or the point `at` when they have none
        Badge,      // the word `sprite` over the bounds of the group `first`
    };
    Kind kind = Kind::Image;
    // Who it is drawn for: what the pointer presses and the layout check name. An identity
    // only, never read while drawing.
    engine::GameObject* object = nullptr;
    std::string sprite;          // Image, Slider; Badge: the word
    engine::Vector2 size{0, 0};  // the object's rectangle
    Context ctx;
    engine::Color color{1, 1, 1, 1};  // Image, Text: its own colour
    std::string name;                 // the object's name: a placeholder's label
    bool button = false;              // Image: a button's picture...
    bool buttonInteractable = true;   // ...and whether the button itself takes presses
    bool labelled = false;            // Image: a child carries a text (a button's label)
    bool textNear = false;            // Image: it or a shown child carries a text
    std::string words;                // Text
    float fontSize = 0;               // Text
    float fill = 0;                   // Slider: 0 empty to 1 full
    const ParticleView* puffs = nullptr;  // Particles
    size_t first = 0;                 // Group, Badge
    engine::Vector2 at{0, 0};         // Group: canvas space
    float alpha = 1;                  // Badge
};

// A frame of drawing.
struct Frame {
    std::vector<DrawItem> items;
    engine::Color light{1, 1, 1, 1};  // the scene's light on world canvases
    float cameraOrtho = 0;            // the world camera's orthographic size (its zoom)
    // Pictures a character may soon show (its poses), at the size it is drawn: to be made
    // ahead of need. In the order the characters were first seen.
    struct Prefetch {
        std::vector<std::string> sprites;
        int width, height;
        bool last = false;  // after the others (a panel's, which comes up later than a pose)
        bool overlay = false;  // a panel's: read by the player, made at its full size
    };
    std::vector<Prefetch> prefetch;
};

} // namespace view
