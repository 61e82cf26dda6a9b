// The game's scenes by build index: 0 the menu, then the levels of the catalogue
// (level/level_catalog.h). Each builder reads like a description of its place; the shared
// structure lives in scene_kit.h.
#pragma once
#include "engine/engine.h"
#include "engine/front_end_hints.h"
#include "engine/scene.h"

#include <vector>

#include "engine/audio.h"

class LevelController;

namespace scenes {

inline constexpr const char* kMenuSceneName = "Menu";

void BuildMenu(engine::Scene& scene);        // build index 0
void BuildRestaurant(engine::Scene& scene);  // 1: eating out
void BuildPools(engine::Scene& scene);       // 2: the pools
void BuildZoo(engine::Scene& scene);         // 3: the zoo
void BuildOffice(engine::Scene& scene);      // 4: the job

// What the ultra fart does to a place (the catalogue's hooks).
void RestaurantUltraFartScenery(LevelController& controller, bool on);
void PoolsUltraFartScenery(LevelController& controller, bool on);
// The object the menu leaves behind for every later scene: the AdsManager, kept across scene
// loads. The menu builds it; a run that starts in a level makes it first, before loading the
// level, so the level behaves as one reached from the menu.
void BuildAdsManager(engine::Scene& scene);
void LeaveMenuServicesBehind(engine::Engine& engine);

// What the game hands the front ends (see engine/front_end_hints.h).
engine::FrontEndHints FrontEndHints();

// Every clip a game scene may play, noted while it is built: a front end makes them ahead of
// play. Taken once, by the scene just built (any other scene gets none).
void BeginSceneClips(const engine::Scene& scene);
std::vector<engine::AudioClip*> TakeSceneClips(const engine::Scene& scene);

} // namespace scenes

// Registers the menu (build index 0) and every level of the catalogue with the engine, and
// hands the front ends the game's hints.
void RegisterGameScenes(engine::Engine& engine);
