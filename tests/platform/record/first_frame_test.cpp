// Input in a scene's very first frame: a tap or a call can land before the scene's components
// have started (the window delivers what the player did while the last scene was ending). Every
// operation of the menu and the level controllers, and every control pressed, released or
// clicked, is tried in frame 0 of each scene and in the first frame after each way a scene
// loads (menu to level, level to menu, restart); each run must end cleanly, with no error line
// and, in the menu, one level selected everywhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/scriptable.h"
#include "engine/engine.h"
#include "platform/record/game_run.h"
#include "platform/record/play_rules.h"
#include "platform/record/recording_services.h"
#include "platform/record/simulation.h"
#include "scenes/scenes.h"
#include "catalogue_levels.h"

namespace {

constexpr double kFps = 60;

GameRun Simulate(int scene, const std::string& script) {
    SimulationOptions options;
    options.scene = scene;
    options.fps = kFps;
    return RunGame(options, script);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The error lines the game does not write on purpose.
std::vector<std::string> UnexpectedErrors(const std::string& out) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(out)) {
        if (line.find("\"severity\":\"error\"") == std::string::npos) continue;
        const size_t at = line.find("\"log\":\"");
        const std::string text = at == std::string::npos ? line : line.substr(at + 7, line.find('"', at + 7) - at - 7);
        if (!IsExpectedError(text)) found.push_back(line);
    }
    return found;
}

// The first frame of the scene that `script` loads first after its start: the frame after the
// one whose end loaded it, as a script time that falls in it.
std::string FirstFrameAfterLoad(int scene, const std::string& script) {
    const GameRun run = Simulate(scene, script);
    int scenes = 0;
    for (const std::string& line : Lines(run.out)) {
        if (line.find("\"index\":") == std::string::npos || ++scenes < 2) continue;
        const size_t at = line.find("\"frame\":");
        const long frame = std::stol(line.substr(at + 8));
        char time[32];
        std::snprintf(time, sizeof time, "%.6f", (static_cast<double>(frame) + 0.5) / kFps);
        return time;
    }
    ADD_FAILURE() << "no scene load in: " << script;
    return "0";
}

// Every operation the scene's controller offers, with an argument a button gives it, and every
// control by the name a script reaches it by.
std::vector<std::string> EveryInput(int scene) {
    engine::Engine engine;
    RecordingServices services;
    RegisterGameScenes(engine);
    engine.LoadScene(scene);
    std::vector<std::string> inputs;
    if (Inspectable* inspectable = FindInspectable())
        for (const std::string& op : inspectable->OperationNames())
            inputs.push_back("call " + op + (op == "SelectLevel" ? " 2" : ""));
    std::set<std::string> names;
    std::vector<engine::GameObject*> stack;
    for (const auto& root : engine.ActiveScene()->roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        engine::GameObject* object = stack.back();
        stack.pop_back();
        for (const auto& child : object->children()) stack.push_back(child.get());
        bool pressable = false;
        for (const auto& c : object->components()) pressable = pressable || c->HandlesPointer();
        if (pressable && object->name.find(' ') == std::string::npos &&
            engine.ActiveScene()->FindAnywhere(object->name) == object)
            names.insert(object->name);
    }
    for (const std::string& name : names)
        for (const char* verb : {"down ", "up ", "click "}) inputs.push_back(verb + name);
    return inputs;
}

struct Moment {
    const char* name;
    int scene;           // where the run starts
    std::string before;  // the script that leads to the load, empty for frame 0
    int target;          // the scene whose first frame takes the input
};

TEST(FirstFrame, EveryOperationAndControlInAScenesFirstFrameEndsCleanly) {
    std::vector<Moment> moments;
    for (int s : CatalogueScenes()) moments.push_back({"frame 0", s, "", s});
    for (int level : CatalogueLevels()) {
        moments.push_back({"menu to level", 0,
                           "0.1 call SelectLevel " + std::to_string(level - 1) + "\n1.2 click startGameButton\n", level});
        moments.push_back({"level to menu", level, "0.1 call GoBackToMainMenu\n", 0});
        moments.push_back({"restart", level, "0.1 call RestartGame\n", level});
    }
    int runs = 0;
    for (const Moment& m : moments) {
        const std::string at = m.before.empty() ? "0" : FirstFrameAfterLoad(m.scene, m.before + "4 end\n");
        for (const std::string& input : EveryInput(m.target)) {
            SCOPED_TRACE(std::string(m.name) + " of scene " + std::to_string(m.target) + ": " + at + " " + input);
            const GameRun run = Simulate(m.scene, m.before + at + ' ' + input + "\n" + at + " dump\n3 dump\n3.1 end\n");
            ++runs;
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(UnexpectedErrors(run.out), std::vector<std::string>{});
            const std::vector<std::string> lines = Lines(run.out);
            const std::string& last = lines.back();
            if (m.target == 0 && last.find("\"scene\":\"Menu\"") != std::string::npos) {
                const size_t a = last.find("\"selectedLevelIndex\":"), b = last.find("\"levelPictureShown\":");
                ASSERT_NE(a, std::string::npos);
                ASSERT_NE(b, std::string::npos);
                EXPECT_EQ(last.substr(a + 21, 1), last.substr(b + 20, 1)) << "the picture follows the selection";
            }
        }
    }
    EXPECT_GT(runs, 500);
}

} // namespace
