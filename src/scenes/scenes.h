// The game's five scenes by build index: 0 the menu, 1 to 4 the levels. Each builder reads
// like a description of its place; the shared structure lives in scene_kit.h.
#pragma once
#include "engine/engine.h"
#include "engine/scene.h"

namespace scenes {

inline constexpr const char* kMenuSceneName = "Menu";
inline constexpr const char* kLevelSceneNames[] = {"Level1", "Level2", "Level3", "Level4"};

void BuildMenu(engine::Scene& scene);        // build index 0
void BuildRestaurant(engine::Scene& scene);  // 1: eating out
void BuildPools(engine::Scene& scene);       // 2: the pools
void BuildZoo(engine::Scene& scene);         // 3: the zoo
void BuildOffice(engine::Scene& scene);      // 4: the job

// The object the menu leaves behind for every later scene: the AdsManager, kept across scene
// loads. The menu builds it; a run that starts in a level makes it first, before loading the
// level, so the level behaves as one reached from the menu.
void BuildAdsManager(engine::Scene& scene);
void LeaveMenuServicesBehind(engine::Engine& engine);

} // namespace scenes

// Registers the menu (build index 0) and the four levels (1 to 4) with the engine.
void RegisterGameScenes(engine::Engine& engine);
