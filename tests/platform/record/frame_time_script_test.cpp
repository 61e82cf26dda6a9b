// Scripts that replay a run of uneven frames (`TIME dt SECONDS`) and name a control by its
// path when several objects share a name: what they parse to and how simulate runs them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/record/script_reader.h"
#include "platform/record/simulation.h"

using namespace engine;

namespace {

TEST(FrameTimeScript, ParsesFrameTimesToTheLastDigit) {
    struct Case { const char* line; double seconds; };
    const Case good[] = {{"0 dt 0.25", 0.25}, {"1.5 dt 0.004166666666666667", 0.004166666666666667}, {"2 dt 1e-3", 0.001}};
    for (const Case& c : good) {
        ScriptLine line = ParseScriptLine(c.line, 1, 0);
        auto* command = std::get_if<ScriptCommand>(&line);
        ASSERT_NE(command, nullptr) << c.line;
        EXPECT_EQ(command->kind, ScriptCommand::Kind::FrameTime);
        EXPECT_EQ(command->seconds, c.seconds) << c.line;
        EXPECT_TRUE(command->name.empty());
    }
    const char* bad[] = {"1 dt", "1 dt 0", "1 dt -0.5", "1 dt fast", "1 dt inf", "1 dt nan", "1 dt 0.1s", "1 dt 1 2"};
    for (const char* text : bad)
        EXPECT_TRUE(std::holds_alternative<ScriptError>(ParseScriptLine(text, 1, 0))) << text;
    ScriptLine zero = ParseScriptLine("1 dt 0", 7, 0);
    auto* error = std::get_if<ScriptError>(&zero);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->message.find("bad frame time \"0\""), std::string::npos) << error->message;
}

// Two rows of look-alike buttons; a click logs the row it belongs to.
void BuildRows(Scene& scene) {
    for (const char* row : {"Left", "Right"}) {
        GameObject* parent = scene.CreateObject(row);
        GameObject* button = scene.CreateObject("Btn", parent);
        std::string text = std::string("click ") + row;
        button->AddComponent<Button>()->persistentListeners.push_back([text] { Log::Info(text); });
    }
}

std::vector<std::string> RunRows(const std::string& script, double fps, int* status = nullptr) {
    std::istringstream in(script);
    std::ostringstream out, err;
    SimulationOptions options;
    options.scene = 0;
    options.fps = fps;
    int result = RunSimulation(options, &in, out, err, [](Engine& engine) { engine.RegisterScene(0, "Rows", BuildRows); });
    if (status) *status = result;
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string l; std::getline(text, l);)
        if (l.find("\"scene\"") == std::string::npos || l.find("\"state\"") != std::string::npos) lines.push_back(l);
    return lines;
}

std::string Stamp(const std::string& line) { return line.substr(0, line.find(",\"", line.find("\"frame\""))); }

TEST(FrameTimeScript, FramesLastWhatTheScriptSaysFromTheFrameThatBeginsAtItsTime) {
    // At 10 fps: four frames of 0.25 s, then 0.1 s frames from t = 1. A dump shows the state
    // its frame's input step finds: that of the frame before.
    std::vector<std::string> lines = RunRows("0 dt 0.25\n1 dt 0.1\n1.01 dump\n1.21 dump\n", 10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Stamp(lines[0]), "{\"t\":1.000,\"frame\":4");
    EXPECT_EQ(Stamp(lines[1]), "{\"t\":1.200,\"frame\":6");
    // A change in the middle of a frame waits for the next frame to begin: 0.1, then 0.5.
    lines = RunRows("0.05 dt 0.5\n0.61 dump\n", 10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Stamp(lines[0]), "{\"t\":0.600,\"frame\":2");
}

TEST(FrameTimeScript, APathPicksOneOfSeveralControlsOfAName) {
    int status = -1;
    std::vector<std::string> lines = RunRows("0 click Right/Btn\n0.1 click Btn\n0.2 click Left/Btn\n", 10, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("click Right"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("click Left"), std::string::npos) << lines[1];  // a bare name: the first
    EXPECT_NE(lines[2].find("click Left"), std::string::npos) << lines[2];
    RunRows("0 click Middle/Btn\n", 10, &status);
    EXPECT_EQ(status, 2);
}

} // namespace
