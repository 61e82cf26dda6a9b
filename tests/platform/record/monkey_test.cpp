// The random-play monkey: on stand-in scenes with one planted fault each it stops at that fault
// and its replay script gives the very same run; on the game's five scenes every rule holds for a
// short budget (the long runs are in .ci/run and docs/robustness.md).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/scriptable.h"
#include "engine/engine.h"
#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/record/monkey.h"
#include "platform/record/simulation.h"
#include "platform/record/trace.h"
#include "scenes/scenes.h"
#include "catalogue_levels.h"

using namespace engine;

namespace {

enum class Fault { None, ErrorLine, LeavePaused, ReportTwice, GameOverTwice, SliderOutOfRange };

// A stand-in level (build index 1) whose one operation "Poke" plants a fault on its third call.
class Trap : public ComponentOf<Trap>, public Inspectable {
public:
    const char* TypeName() const override { return "Trap"; }
    // Static because the scene builder makes the Trap during the run, when a test has no instance
    // to set. It outlives scene loads, while pokes starts at 0 again with each new Trap.
    static inline Fault fault = Fault::None;
    Slider* slider = nullptr;
    int pokes = 0;

    GameObject* ControlByField(std::string_view) const override { return nullptr; }
    // Rest succeeds and changes nothing, so a random call need not bring the fault closer.
    std::vector<std::string> OperationNames() const override { return {"Poke", "Rest"}; }
    void WriteState(JsonWriter& out) const override { out.Field("pokes", pokes); }
    bool CallOperation(std::string_view name, const std::optional<std::string>& arg) override {
        // False means the call is refused: neither operation takes an argument, and other names
        // are unknown.
        if (arg) return false;
        if (name == "Rest") return true;
        if (name != "Poke") return false;
        // Pokes 1 and 2 end here; the third, and each later one on the same Trap, goes on to the
        // fault.
        if (++pokes < 3) return true;
        switch (fault) {
        case Fault::None: break;
        case Fault::ErrorLine: Log::Error("trap sprung"); break;
        case Fault::LeavePaused:
            // The scale goes to 0 before the load is asked for, so Menu starts with time still
            // stopped.
            Time::SetTimeScale(0);
            SceneManager::LoadScene(0);
            break;
        case Fault::ReportTwice:
        case Fault::GameOverTwice:
            // Both lines come out of one call, so they fall in the same play of the level.
            for (int i = 0; i < 2; ++i) {
                if (fault == Fault::ReportTwice)
                    EmitServiceLine("reportScore", [](JsonWriter& w) { w.Field("score", 1); });
                else
                    Log::Info("Game Over");
            }
            break;
        case Fault::SliderOutOfRange: slider->minValue = 2; break;
        }
        return true;
    }
};

// With toScene left at -1 the button gets no listener and a press leads nowhere; 0 is a real
// target, the menu.
void Button(Scene& scene, const char* name, GameObject* parent, int toScene = -1) {
    GameObject* object = scene.CreateObject(name, parent);
    // Qualified because this function's own name hides the component type here.
    auto* button = object->AddComponent<engine::Button>();
    if (toScene >= 0) button->persistentListeners.push_back([toScene] { SceneManager::LoadScene(toScene); });
}

void RegisterTrapScenes(Engine& engine) {
    // The hints are shared state, so they are cleared first; keys left by another registration
    // would otherwise stay in force.
    engine::GameFrontEnd() = {};
    engine::GameFrontEnd().gameKeys = {"c"};
    engine.RegisterScene(0, "Menu", [](Scene& scene) {
        GameObject* canvas = scene.CreateObject("Canvas");
        Button(scene, "StartBtn", canvas, 1);
    });
    engine.RegisterScene(1, "Level1", [](Scene& scene) {
        GameObject* canvas = scene.CreateObject("Canvas");
        Trap* trap = canvas->AddComponent<Trap>();
        trap->slider = canvas->AddComponent<Slider>();
        Button(scene, "MenuBtn", canvas, 0);
        // The bare name Btn means this first one, so the script writes the next as
        // Canvas/Row2/Btn.
        Button(scene, "Btn", scene.CreateObject("Row1", canvas));
        Button(scene, "Btn", scene.CreateObject("Row2", canvas));  // only by its path
        Button(scene, "Spaced Btn", canvas);                        // no script can name it
        GameObject* hidden = scene.CreateObject("Hidden", canvas);
        Button(scene, "HiddenBtn", hidden);
        hidden->SetActive(false);
    });
}

// Runs a monkey's script through the ordinary simulation and returns the trace. The options must
// be those of the monkey's run, seed included.
std::string Replay(const std::string& script, const SimulationOptions& options) {
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulation(options, &in, out, err, RegisterTrapScenes), 0) << err.str();
    return out.str();
}

TEST(Monkey, StopsAtEachPlantedFaultAndItsScriptReplaysTheRun) {
    struct Case { Fault fault; const char* message; };
    const Case cases[] = {
        {Fault::ErrorLine, "unexpected error in the log: trap sprung"},
        {Fault::LeavePaused, "the time scale is 0 as scene Menu starts after level 1"},
        {Fault::ReportTwice, "service \"reportScore\" called 2 times in one play of level 1"},
        {Fault::GameOverTwice, "\"Game Over\" logged 2 times in one play of level 1"},
        {Fault::SliderOutOfRange, "slider Canvas at 0 outside [2, 1]"},
    };
    for (const Case& c : cases) {
        Trap::fault = c.fault;
        SimulationOptions options;
        options.seed = 11;
        std::ostringstream replay, trace;
        MonkeyResult result = RunMonkey(options, 20000, &replay, RegisterTrapScenes, &trace);
        ASSERT_FALSE(result.passed) << c.message;
        EXPECT_NE(result.violation.find(c.message), std::string::npos) << result.violation;
        EXPECT_GT(result.violationFrame, 0u);
        // Fewer events than the budget shows that the run stopped at the fault instead of playing
        // on.
        EXPECT_LT(result.events, 20000);
        EXPECT_EQ(result.unreachableControls, 1) << "the spaced name";
        // The replay is the same run, line for line, up to the frame of the fault.
        EXPECT_EQ(Replay(replay.str(), options), trace.str()) << c.message;
    }
    // The static outlives this test, so the fault is disarmed for whatever runs next.
    Trap::fault = Fault::None;
}

TEST(Monkey, PressesEveryControlAndTheSameSeedPlaysTheSameRun) {
    Trap::fault = Fault::None;
    SimulationOptions options;
    options.scene = 0;
    options.seed = 5;
    std::ostringstream first, second, other;
    MonkeyResult a = RunMonkey(options, 3000, &first, RegisterTrapScenes);
    MonkeyResult b = RunMonkey(options, 3000, &second, RegisterTrapScenes);
    options.seed = 6;
    RunMonkey(options, 3000, &other, RegisterTrapScenes);
    EXPECT_TRUE(a.passed) << a.violation;
    EXPECT_EQ(a.events, 3000);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(first.str(), second.str());
    EXPECT_NE(first.str(), other.str());
    EXPECT_GT(a.sceneLoads["Level1"], 1);
    EXPECT_GT(a.sceneLoads["Menu"], 1);
    int scenesStarted = 0;
    for (const auto& [name, count] : a.sceneLoads) scenesStarted += count;
    EXPECT_GE(a.firstFrameEvents, scenesStarted) << "every scene's first frame takes input";
    // The leading space and the newline pin a whole last word: " Btn\n" does not match a line
    // ending in Canvas/Row2/Btn or MenuBtn.
    for (const char* pressed : {" StartBtn\n", " MenuBtn\n", " Btn\n", " Canvas/Row2/Btn\n", " HiddenBtn\n", "call Poke\n",
                                " key ", " down ", " up ", " click "})
        EXPECT_NE(first.str().find(pressed), std::string::npos) << pressed;
}

// The game itself, a short budget from each scene; .ci/run plays 200,000 events under ASan.
TEST(Monkey, EveryRuleHoldsInEverySceneOfTheGame) {
    for (int scene : CatalogueScenes())
        for (bool signedIn : {false, true}) {
            SimulationOptions options;
            options.scene = scene;
            // The seed follows the scene, so scene 2 plays seed 102, both signed in and signed
            // out.
            options.seed = 100 + static_cast<uint64_t>(scene);
            options.signedIn = signedIn;
            std::ostringstream replay;
            MonkeyResult result = RunMonkey(options, 2500, &replay, RegisterGameScenes);
            EXPECT_TRUE(result.passed) << "scene " << scene << (signedIn ? ", signed in" : "") << ", frame "
                                       << result.violationFrame << ": " << result.violation
                                       << "\nreplay with sneakypuff simulate --scene " << scene << " --seed "
                                       << options.seed << (signedIn ? " --signed-in" : "") << " SCRIPT:\n"
                                       << replay.str().substr(0, 20000);
            // After a violation the count is compared with itself, so a run cut short is reported
            // once, by the check above.
            EXPECT_EQ(result.events, result.passed ? 2500 : result.events);
        }
}

} // namespace
