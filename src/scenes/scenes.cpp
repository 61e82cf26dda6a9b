// The build list: which scene sits at which build index, under which name.
#include "scenes/scenes.h"

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(0, scenes::kMenuSceneName, scenes::BuildMenu);
    engine.RegisterScene(1, scenes::kLevelSceneNames[0], scenes::BuildRestaurant);
    engine.RegisterScene(2, scenes::kLevelSceneNames[1], scenes::BuildPools);
    engine.RegisterScene(3, scenes::kLevelSceneNames[2], scenes::BuildZoo);
    engine.RegisterScene(4, scenes::kLevelSceneNames[3], scenes::BuildOffice);
}
