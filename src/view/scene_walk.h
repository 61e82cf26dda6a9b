// The scene as it is to be drawn, as a plain list: a walk over every shown object of the
// active scene (and of the objects kept across loads), canvas by canvas, in hierarchy order.
// World canvases follow the camera (its position and orthographic size); overlay canvases sit
// on top, unmoved, their HUD anchored to the screen's edges. On the way it plays what the
// game's animators and pictures only name: a character's pose (its picture, lean, tint, bounce
// and word, by the game's table of poses), a screen curtain's fade, a praise word's pop. A
// front end draws the list it hands over and decides nothing of the game.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math.h"
#include "view/affine.h"
#include "view/particle_view.h"
#include "view/pointer_targets.h"
#include "view/poses.h"

namespace engine {
class Animator;
class Component;
class Engine;
class GameObject;
class Image;
class ParticleSystem;
class Slider;
class Text;
} // namespace engine

namespace view {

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

// What the walk asks of the pictures: whether a sprite has one (a pose picture, a loop's frame).
class PictureShelf {
public:
    virtual ~PictureShelf() = default;
    virtual bool HasPicture(const std::string& sprite) = 0;
    // The overlay's controls as the last frame drew them (canvas space, y up): word bubbles in
    // the world keep out of them.
    struct Area {
        float minX, minY, maxX, maxY;
    };
    virtual const std::vector<Area>& ControlsLastFrame() const = 0;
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
    };
    std::vector<Prefetch> prefetch;
};

class SceneWalk {
public:
    // This frame's drawing. Advances the fades, poses, pop-ups and particles by the engine's
    // time, and takes the animators' triggers it plays (a curtain's, a character's bounce).
    const Frame& Build(engine::Engine& engine, PictureShelf& pictures);
    const Frame& Last() const { return frame; }
    // A new scene: forgets the curtains, poses, particles and pointer targets of the old one.
    void SceneChanged();
    // The screen's pixels changed (a resize, another density): pictures made ahead of need are
    // asked for again, at their new size.
    void ScreenChanged() { aheadOfNeed.clear(); }
    // Fade level of the screen curtain, 0 (clear) to 1 (covered).
    float FadeLevel() const { return lastFadeLevel; }
    // What the last frame put where a pointer can press it.
    const PointerTargets& Targets() const { return targets; }

private:
    struct FadeState {
        float level = 0;
        float target = 0;
        bool fresh = true;
    };
    struct PoseState {
        PoseLook look;
        std::string rest;        // the picture the character had when first seen
        std::string lastSprite;  // the image's sprite last frame: a change is the game's own
        std::string shown;       // the picture drawn (kept while the animator is disabled)
        std::string sticky;      // the last direction trigger
        std::string pulseName;   // the last trigger
        std::string pulseWord;   // its word
        float pulse = 0;         // seconds left of its bounce and word
        float phase = 0;
        bool loops = false;      // no parameters: the animator plays its frames in a loop
    };
    // A pop-up word on the HUD pops in and fades out by itself, however long the game leaves
    // it up: its age since it was last put up (shown anew, or with another picture).
    struct PopUpState {
        std::string sprite;
        uint64_t lastFrame = 0;
        float age = 0;
    };
    struct PendingBadge {
        std::string word;
        size_t group;
        float alpha;
    };

    void Walk(engine::GameObject& object, Context ctx, bool screenRoot);
    // A hidden part of the overlay (a panel that comes up at the end of a play): its pictures,
    // at the size they will be drawn, made ahead of need once a scene, so that the frame it
    // comes up in does not make them all at once.
    void AheadOfNeed(const engine::GameObject& object, const Affine& toScreen);
    // Whether the object is drawn at all; the fade's alpha into ctx.
    bool Fade(engine::Animator& animator, Context& ctx);
    // The pose's picture, its move into ctx and its word.
    const std::string& Pose(engine::GameObject& object, engine::Animator& animator, const engine::Image* image,
                            Context& ctx, std::string& badge);
    Affine KeptOnScreen(const Affine& toScreen, engine::Vector2 size) const;
    void Tidy();

    Frame frame;
    PointerTargets targets;
    PictureShelf* shelf = nullptr;
    std::vector<DrawItem> puffs;         // drawn once their canvas is, over its scenery
    std::vector<PendingBadge> badges;    // drawn once their canvas is, so nothing in it covers them
    std::unordered_map<uint64_t, FadeState> fades;
    std::unordered_map<uint64_t, PoseState> poses;
    std::unordered_map<uint64_t, PopUpState> popUps;
    std::unordered_map<uint64_t, std::unique_ptr<ParticleView>> particles;
    std::unordered_set<const engine::GameObject*> aheadOfNeed;  // hidden parts whose pictures were asked for
    uint64_t frameCount = 0;
    float scaledDt = 0, unscaledDt = 0;
    float clock = 0;  // scaled seconds: a filling meter's throb
    float lastFadeLevel = 0;
    bool lastSceneEndedCovered = false;
};

} // namespace view
