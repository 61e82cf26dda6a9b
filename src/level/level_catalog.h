// The level catalogue: every fact about each level in one entry (its number, scene, name,
// rules, leaderboard, ambience, its controller class), as data. What is built of its place
// comes from the scenes above: its scene file's builder and the ultra fart's hook, which the
// scenes layer gives each entry by its place's name (src/scenes/scenes.cpp) before any level plays,
// so the catalogue sees nothing above it. The scene registry, the menu, the house adverts, the
// local profile, the monkey's rules, the command line's help and the tests that go through
// every level all read it. Adding a level takes a scene file, an entry here, its leaderboard in
// SP_LEVEL_LEADERBOARDS and a line of the art's LEVELS: the recipe in docs/architecture.md.
#pragma once
#include <span>

#include "level/level_rules.h"

namespace engine {
class Scene;
}
class LevelController;

struct LevelEntry {
    int number = 0;           // its build index (the menu is 0): its place in the catalogue, set there
    const char* sceneName;    // "Level1"...
    const char* place;        // its scene file's place ("restaurant"...), of src/scenes/scenes.cpp
    const char* displayName;  // as the menu and the leaderboards name it
    const char* pitch;        // the house advert's line for it
    LevelRules rules;         // what it does its own way; its cast is rules.watch
    // Builds its place: its scene file's, given by the scenes layer (GiveLevelItsPlace) when
    // the scenes are registered, unless the entry names its own (a test's level).
    void (*build)(engine::Scene&) = nullptr;
    const char* leaderboard = nullptr;  // where its online scores go: the build's of its place, unless named
    const char* backgroundLoop;  // its ambient sound
    // The running controller of its class (the class's `Instance`), or nullptr.
    LevelController* (*running)();
    // What the ultra fart does to its place (`on`: it starts; off: it ends); nullptr: nothing.
    // Its scene file's, given with the builder.
    void (*ultraFartScenery)(LevelController&, bool on) = nullptr;
};

// What a level's scene file makes of its place.
struct LevelPlace {
    void (*build)(engine::Scene&) = nullptr;
    void (*ultraFartScenery)(LevelController&, bool on) = nullptr;
};
// The scenes layer gives a level what its scene file makes of its place.
void GiveLevelItsPlace(int number, const LevelPlace& place);

// The levels in build-index order, 1 first.
std::span<const LevelEntry> Levels();
int LevelCount();
// The entry of a level number; anything not in the catalogue reads as level 1.
const LevelEntry& LevelNumbered(int number);
bool IsLevel(int buildIndex);

// Tests: adds a level after the last one for as long as it lives (up to eight at once, each
// gone before the one added before it); the level before it leads on to it meanwhile.
class ExtraLevelForTest {
public:
    explicit ExtraLevelForTest(const LevelEntry& entry);
    ~ExtraLevelForTest();
    ExtraLevelForTest(const ExtraLevelForTest&) = delete;
    ExtraLevelForTest& operator=(const ExtraLevelForTest&) = delete;

private:
    bool beforeLeadOn = false;  // the level before's own hasNextLevel, given back at the end
};
