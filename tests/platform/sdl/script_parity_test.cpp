// One script plays the same in `simulate` and in the window (`play --script`), and a dump only
// looks: the same scripts, with and without dumps, in both, give the same play and the same
// states. The window steps fixed 1/60 s frames headless, as `--frames` does.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/record/simulation.h"
#include "platform/sdl/shot.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "temp_dir.h"

namespace {

struct Case {
    const char* name;
    int scene;
    const char* script;  // with its dumps
    double until;        // the window runs to here
};

// Pushes and holds at the times of dumps, two fingers at once, the keys.
const Case kCases[] = {
    {"DumpBeforeAPushAtItsTime", 1, "0.3 dump\n0.3 down pushBtn\n1 dump\n", 1.2},
    {"TwoFingersAndDumpsBetween", 1,
     "0.5 down PushBtn\n0.5 dump\n1 down HoldBtn\n1 dump\n1.5 up PushBtn\n1.5 dump\n2 dump\n2 up HoldBtn\n"
     "2.5 key H\n2.5 dump\n3 key Space\n3.2 dump\n",
     3.4},
    {"EscapePausesAndTheMenuStarts", 2, "0.5 dump\n0.5 key escape\n0.6 dump\n1 click ResumeBtn\n1.1 dump\n", 1.3},
    {"MenuToALevel", 0, "0.5 call SelectLevel 2\n0.5 dump\n1 click startGameButton\n1 dump\n3 dump\n", 3.2},
};

std::string WithoutDumps(const std::string& script) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find(" dump") == std::string::npos) out += line + '\n';
    return out;
}

std::vector<std::string> Lines(const std::string& text, bool states) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if ((line.find(",\"state\":{") != std::string::npos) == states) lines.push_back(line);
    return lines;
}

std::string Simulate(const Case& c, const std::string& script) {
    SimulationOptions options;
    options.scene = c.scene;
    options.duration = c.until;
    options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulation(options, &in, out, err, RegisterGameScenes), 0) << err.str();
    return out.str();
}

// The states the window's dumps wrote to standard output.
std::string PlayInTheWindow(const Case& c, const std::string& script) {
    TempDir dir;
    std::ofstream(dir.File("script.txt")) << script;
    WindowOptions options;
    options.scene = c.scene;
    options.prefsPath = dir.File("prefs.db");
    options.scriptPath = dir.File("script.txt");
    options.seed = 1;
    options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    test_shot::UseHeadlessDrivers();
    std::ostringstream out;
    std::streambuf* standard = std::cout.rdbuf(out.rdbuf());
    {
        sdl::GameWindow game;
        std::string error;
        EXPECT_EQ(game.Open(options, RegisterGameScenes, error, 320, 180), 0) << error;
        while (!game.QuitRequested() && game.engine().unscaledTime + 1e-9 < c.until) game.Frame(1.0 / 60);
        EXPECT_EQ(game.ExitStatus(), 0);
    }
    std::cout.rdbuf(standard);
    return out.str();
}

class ScriptParity : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptParity, ADumpOnlyLooksAndTheWindowPlaysTheScriptAsSimulateDoes) {
    const Case& c = GetParam();
    const std::string dumped = Simulate(c, c.script);
    const std::string plain = Simulate(c, WithoutDumps(c.script));
    EXPECT_EQ(Lines(dumped, false), Lines(plain, false)) << "the dumps changed the play";
    const std::vector<std::string> states = Lines(dumped, true);
    EXPECT_EQ(states.size(), Lines(c.script, false).size() - Lines(WithoutDumps(c.script), false).size());
    EXPECT_EQ(Lines(PlayInTheWindow(c, c.script), true), states);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptParity, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
