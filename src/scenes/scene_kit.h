// The structure the level scenes share, built of the small pieces (scene_pieces.h): camera and
// world canvas, the player's fart effects, the sounds, the food distraction, the bird, and the
// overlay with its controls and panels.
#pragma once
#include <string>

#include "scenes/scene_pieces.h"

class LevelController;

namespace scenes {

// ---- The structure every level shares ------------------------------------------------------

// The three roots of a level scene and the object that carries its controller.
struct Stage {
    GameObject* camera = nullptr;       // "Main Camera": the camera and the level's sound sources
    GameObject* sounds = nullptr;       // "Main Camera/Sounds"
    GameObject* worldCanvas = nullptr;  // "WorldCanvas": zoomed and moved with the camera
    GameObject* content = nullptr;      // the controller's object: the place and its people
};
// Camera (orthographic size 5.05), the world canvas and, under it, the controller's object;
// beside them the analytics hook holder.
Stage BuildStage(engine::Scene& scene, std::string controllerObjectName);

// The sources and clips every level plays, with the level's ambient loop from the catalogue
// (set the controller's `level` first).
void BuildLevelSounds(const Stage& stage, LevelController& controller);

// The player's fart cloud, gas stream and blow-out cloud around the player's picture.
void BuildFartEffects(GameObject* player, LevelController& controller, Vector3 cloudPosition);

// The food distraction: the tutorial overlay (and, levels 1-2, its dismiss button), then the
// food, the raw food, their tap target and the places where they appear, all under one parent
// so that a spawn point's local position is the food's.
struct FoodLayout {
    std::string foodSprite;
    std::string rawFoodSprite;
    std::vector<Vector2> spawnPoints;
    std::string tutorialHint;    // the line the overlay shows while the game waits
    bool dismissButton = false;
};
void BuildFoodDistraction(GameObject* content, LevelController& controller, const FoodLayout& layout);

// The bird of levels 3 and 4, hidden at the left end of its flight, with its wing sound.
void BuildBird(const Stage& stage, LevelController& controller, int level, std::string sprite, Vector2 size);

// The speech bubble of levels 1-2, over the world content; empty and shrunk to nothing until
// a remark or a verdict pops it up next to its speaker.
GameObject* BuildCaptionBubble(const Stage& stage);

// The overlay canvas: in-play controls and displays ("UICanvas"), the end and pause panels,
// the template of the floating points text and the full-screen fade.
struct HudOptions {
    int level = 1;
    bool infoText = false;      // a how-to line under the controls (levels 1-2)
    bool tuningPanel = false;   // the hidden panel with the food-delay bounds (levels 1-2)
};
void BuildOverlay(engine::Scene& scene, LevelController& controller, const HudOptions& options);

// A full-screen fade curtain on top of an overlay canvas; returns its animator.
engine::Animator* BuildFade(GameObject* overlay);

} // namespace scenes
