// Every level of the catalogue, for the tests that go through them all: a new level is
// tested with the others without a test naming it.
#pragma once
#include <vector>

#include "level/level_catalog.h"

// The level numbers, 1 to the last.
inline std::vector<int> CatalogueLevels() {
    std::vector<int> levels;
    for (const LevelEntry& entry : Levels()) levels.push_back(entry.number);
    return levels;
}

// The build indices of every scene: the menu (0), then the levels.
inline std::vector<int> CatalogueScenes() {
    std::vector<int> scenes{0};
    for (int level : CatalogueLevels()) scenes.push_back(level);
    return scenes;
}
