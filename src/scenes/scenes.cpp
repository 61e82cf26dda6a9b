// The build list: the menu at build index 0, then every level of the catalogue under its
// scene name.
#include "scenes/scenes.h"

#include "level/level_catalog.h"

namespace {
// A builder whose clips are noted for the front end.
engine::SceneBuilder Noting(void (*build)(engine::Scene&)) {
    return [build](engine::Scene& scene) {
        scenes::BeginSceneClips(scene);
        build(scene);
    };
}
} // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine::GameFrontEnd() = scenes::FrontEndHints();
    engine.RegisterScene(0, scenes::kMenuSceneName, Noting(scenes::BuildMenu));
    for (const LevelEntry& level : Levels()) engine.RegisterScene(level.number, level.sceneName, Noting(level.build));
}
