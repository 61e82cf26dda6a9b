// The rules that hold whatever a player does, checked after every frame by the random players:
// the monkey of `simulate` and the window's soak. They are told what the play does as it
// happens (scene starts, platform service calls, log lines) and look at the live scene once a
// frame; the first broken rule is kept.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

class LevelController;

// Error lines the game writes on purpose (failures of outside services, a refused shake).
bool IsExpectedError(std::string_view line);

class PlayRules {
public:
    // A scene started; `timeScale` is the engine's at that moment.
    void SceneStarted(const std::string& name, int buildIndex, float timeScale);
    void ServiceCalled(const std::string& operation);
    void LogLine(engine::Severity severity, std::string_view line);
    // The state after a frame: no orphaned routines, sliders in range, the level's bar, score
    // and game over.
    void CheckFrame(engine::Engine& engine);

    bool Passed() const { return violation.empty(); }
    const std::string& Violation() const { return violation; }
    uint64_t ViolationFrame() const { return violationFrame; }
    int GameOvers() const { return gameOvers; }
    // How many scene starts so far (the monkey finds its controls again after each).
    int ScenesStarted() const { return scenesStarted; }

private:
    void Break(std::string message);
    void Refresh(engine::Engine& engine);

    std::string violation;
    uint64_t violationFrame = 0;
    int gameOvers = 0;
    int scenesStarted = 0;
    int refreshedScene = -1;
    uint64_t refreshedFrame = 0;
    std::vector<engine::Weak<engine::Slider>> sliders;
    engine::Weak<LevelController> level;

    // The play under way: one load of a scene.
    int playScene = -1;
    int32_t lastScore = 0;
    bool sawGameOver = false;
    std::map<std::string, int, std::less<>> servicesThisPlay;
    int gameOverLines = 0;
};
