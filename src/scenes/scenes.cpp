// The build list: the menu at build index 0, then every level of the catalogue under its
// scene name.
#include "scenes/scenes.h"

#include "level/level_catalog.h"

void RegisterGameScenes(engine::Engine& engine) {
    engine::GameFrontEnd() = scenes::FrontEndHints();
    engine.RegisterScene(0, scenes::kMenuSceneName, scenes::BuildMenu);
    for (const LevelEntry& level : Levels()) engine.RegisterScene(level.number, level.sceneName, level.build);
}
