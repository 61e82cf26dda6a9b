// The build list: the menu at build index 0, then every level of the catalogue under its
// scene name.
#include "scenes/scenes.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "level/level_catalog.h"

namespace {
// Each place's scene file, under the name a catalogue entry gives it: how it is built and
// what the ultra fart does there.
struct Place {
    std::string_view name;
    LevelPlace place;
};
const Place kPlaces[] = {
    {"restaurant", {scenes::BuildRestaurant, scenes::RestaurantUltraFartScenery}},
    {"pools", {scenes::BuildPools, scenes::PoolsUltraFartScenery}},
    {"zoo", {scenes::BuildZoo, nullptr}},
    {"office", {scenes::BuildOffice, nullptr}},
};

// A level's place, from its entry's name for it; a level whose entry builds its own keeps it.
void GivePlace(const LevelEntry& level) {
    if (level.build) return;
    for (const Place& place : kPlaces)
        if (level.place && place.name == level.place) return GiveLevelItsPlace(level.number, place.place);
    throw std::logic_error(std::string(level.sceneName) + "'s place \"" + (level.place ? level.place : "") +
                           "\" has no scene file in kPlaces (src/scenes/scenes.cpp)");
}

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
    for (const LevelEntry& level : Levels()) GivePlace(level);
    for (const LevelEntry& level : Levels()) engine.RegisterScene(level.number, level.sceneName, Noting(level.build));
}
