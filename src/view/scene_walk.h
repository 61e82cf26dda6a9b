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
#include "view/draw_list.h"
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
    std::unordered_set<uint64_t> aheadOfNeed;  // the hidden parts whose pictures were asked for (a new one, anew)
    uint64_t frameCount = 0;
    float scaledDt = 0, unscaledDt = 0;
    float clock = 0;  // scaled seconds: a filling meter's throb
    float lastFadeLevel = 0;
    bool lastSceneEndedCovered = false;
};

} // namespace view
