// The simulate loop on small stand-in scenes: when scripted input lands, what the trace says,
// how a run ends, and which mistakes stop it with status 2.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/scriptable.h"
#include "engine/engine.h"
#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "platform/record/simulation.h"
#include "platform/record/trace.h"
#include "services/google_play_games_manager.h"
#include "temp_dir.h"

using namespace engine;

namespace {

// Logs every pointer event that reaches its object.
class PressLogger : public ComponentOf<PressLogger> {
public:
    const char* TypeName() const override { return "PressLogger"; }
    // Logs the object's own name, so a script that presses the field pushBtn still shows up in the
    // trace as PushBtn.
    void OnPointerDown(GameObject*) override { Log::Info("down " + gameObject().name); }
    void OnPointerUp(GameObject*) override { Log::Info("up " + gameObject().name); }
};

// The stand-in for a level controller: one control field, a few operations, a little state.
class FakeController : public ComponentOf<FakeController>, public Inspectable {
public:
    const char* TypeName() const override { return "FakeController"; }
    // Null until the scene builder sets it after AddComponent. ControlByField hands it out under
    // its field name.
    GameObject* pushBtn = nullptr;
    int score = 0;
    int draw = 0;

    // The stored startScore is the base that AddScore adds to: with startScore at 5, "call
    // AddScore 7" leaves 12.
    void Awake() override { score = PlayerPrefs::GetInt("startScore"); }
    void Update() override {
        if (Input::GetKeyDown("c")) Log::Info("key c");
    }
    GameObject* ControlByField(std::string_view field) const override {
        return field == "pushBtn" ? pushBtn : nullptr;
    }
    // Returning false refuses the call, which the tests expect to end the run with status 2. That
    // covers an unknown name, an AddScore without a readable number, and an argument given to an
    // operation that takes none.
    bool CallOperation(std::string_view name, const std::optional<std::string>& arg) override {
        if (name == "AddScore") {
            int amount = 0;
            // The missing argument is tested first because the parse dereferences it. A word such
            // as "lots" yields an error code and an out-of-range number does too, so score stays
            // untouched in both cases.
            if (!arg || std::from_chars(arg->data(), arg->data() + arg->size(), amount).ec != std::errc()) return false;
            score += amount;
            return true;
        }
        // Tested before the names below, so a stray argument refuses the call before it has any
        // effect.
        if (arg) return false;
        if (name == "Pause") Time::SetTimeScale(0);
        else if (name == "Roll") draw = Random::Range(0, 1000000);
        else if (name == "LoadMenu") SceneManager::LoadScene(0);
        else if (name == "LoadMissing") SceneManager::LoadScene(9);
        else if (name == "Report")
            EmitServiceLine("reportScore", [this](JsonWriter& w) { w.Field("score", score); });
        else return false;
        // LoadMissing also ends here: the call itself was accepted, and the bad index shows up as
        // an error line in the trace while the run goes on to status 0.
        return true;
    }
    // Keep this in step with the names CallOperation handles. The order matters too, as the
    // unknown-operation message is expected to list "AddScore, Pause" first.
    std::vector<std::string> OperationNames() const override {
        return {"AddScore", "Pause", "Roll", "LoadMenu", "LoadMissing", "Report"};
    }
    // These fields follow the common ones (scene, timeScale, scaledTime, prefs) in a dump. The
    // trace test compares whole lines, so a changed name or order here breaks it.
    void WriteState(JsonWriter& out) const override {
        out.Field("score", score).Field("draw", draw).Field("signedIn", GooglePlayGamesManager::isConnectedToGooglePlayServices);
    }
};

// The stand-in for the menu: a start button held by a field.
class FakeMenu : public ComponentOf<FakeMenu>, public Inspectable {
public:
    const char* TypeName() const override { return "FakeMenu"; }
    GameObject* startGameButton = nullptr;
    // Resolves while the menu is the running scene. In FakeLevel the same name is an error, which
    // the tests use to show that lookup follows the current scene.
    GameObject* ControlByField(std::string_view field) const override {
        return field == "startGameButton" ? startGameButton : nullptr;
    }
    bool CallOperation(std::string_view, const std::optional<std::string>&) override { return false; }
    std::vector<std::string> OperationNames() const override { return {}; }
    void WriteState(JsonWriter& out) const override { out.Field("menu", true); }
};

// Builds a button whose whole press can be read from the log: PressLogger writes the down and up
// lines, the listener writes the click line.
GameObject* AddButton(Scene& scene, const char* name, GameObject* parent) {
    GameObject* object = scene.CreateObject(name, parent);
    auto* button = object->AddComponent<Button>();
    object->AddComponent<PressLogger>();
    std::string text = std::string("click ") + name;
    // The text is captured by value because the listener runs long after this function has
    // returned.
    button->persistentListeners.push_back([text] { Log::Info(text); });
    return object;
}

void RegisterFakeScenes(Engine& engine) {
    // The hints are global to the process, so they are cleared first to keep settings from an
    // earlier test out of this one.
    engine::GameFrontEnd() = {};
    engine::GameFrontEnd().gameKeys = {"c"};
    engine.RegisterScene(0, "FakeMenu", [](Scene& scene) {
        GameObject* canvas = scene.CreateObject("Canvas");
        auto* menu = canvas->AddComponent<FakeMenu>();
        menu->startGameButton = AddButton(scene, "StartBtn", canvas);
        // Added after the logging listener from AddButton. Clicking the button leads back to
        // FakeLevel, which gives the tests a round trip between the two scenes.
        menu->startGameButton->GetComponent<Button>()->persistentListeners.push_back([] { SceneManager::LoadScene(1); });
    });
    // Runs that name no scene start here, as the first trace line with index 1 shows. Indices 0
    // and 1 are the whole build, so 4 and 9 serve as missing ones.
    engine.RegisterScene(1, "FakeLevel", [](Scene& scene) {
        GameObject* manager = scene.CreateObject("GameManager");
        auto* controller = manager->AddComponent<FakeController>();
        GameObject* canvas = scene.CreateObject("Canvas");
        controller->pushBtn = AddButton(scene, "PushBtn", canvas);
        // Deactivated after it is built, so it still exists for name lookup but should take no
        // press.
        AddButton(scene, "HiddenBtn", canvas)->SetActive(false);
    });
}

struct RunResult {
    int status = 0;
    std::vector<std::string> lines;
    std::string err;
    uint64_t frames = 0;  // frames the engine ran

    // Returns copies of the matching lines in trace order, duplicates included, so a test can
    // compare both the count and the sequence.
    std::vector<std::string> Containing(std::string_view part) const {
        std::vector<std::string> found;
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) found.push_back(l);
        return found;
    }
};

// Runs one simulation on the fake scenes and collects all it produced. A script of nullopt means
// no script at all, while an empty string is a script that ends at once; the two give different
// run lengths.
RunResult Simulate(const std::optional<std::string>& script, SimulationOptions options = {}) {
    std::istringstream in(script.value_or(""));
    std::ostringstream out, err;
    RunResult run;
    // A null stream is how the absence of a script is passed on. The callback sets up the engine
    // before the run; its render hook overwrites frames on each render, so the last value is the
    // count, and it stays 0 if nothing is rendered.
    run.status = RunSimulation(options, script ? &in : nullptr, out, err, [&run](Engine& engine) {
        RegisterFakeScenes(engine);
        engine.onRender = [&run, &engine] { run.frames = engine.frameCount; };
    });
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) run.lines.push_back(l);
    run.err = err.str();
    return run;
}

// Builds the exact trace line for an info message. The time is passed as text with its three
// decimals, since lines are compared as bytes, and the message is inserted unescaped, so it must
// hold no quotes or backslashes.
std::string LogLine(const char* t, int frame, const char* text) {
    return std::string("{\"t\":") + t + ",\"frame\":" + std::to_string(frame) + ",\"log\":\"" + text +
           "\",\"severity\":\"info\"}";
}

SimulationOptions AtFps(double fps) {
    SimulationOptions o;
    o.fps = fps;
    return o;
}

TEST(Simulation, InputLandsInTheFirstFrameAtOrAfterItsTime) {
    // At 10 fps frame N runs at N/10 s.
    RunResult run = Simulate(
        "0.25 down PushBtn\n"   // between frames: frame 3
        "0.3 up pushBtn\n"      // on a frame: that frame, after the down (arrival order)
        "0.5 click PushBtn\n"   // one frame: down, up, then the click listeners
        "1 key c\n"
        "1.2 key C\n"           // keys are the window's, in any case
        "0 down pushBtn\n"      // times must not go back: an error...
        , AtFps(10));
    // ...reported after the earlier lines ran.
    EXPECT_EQ(run.status, 2);
    // Script lines count from 1, and the sixth is the one whose time falls from 1.2 back to 0.
    EXPECT_NE(run.err.find("script line 6"), std::string::npos) << run.err;
    // Comparing the full list also proves that the rejected sixth line pressed nothing: there is
    // one down at frame 3 and one at frame 5, and no more.
    EXPECT_EQ(run.Containing("\"log\""), (std::vector<std::string>{
                                             LogLine("0.300", 3, "down PushBtn"),
                                             LogLine("0.300", 3, "up PushBtn"),
                                             LogLine("0.500", 5, "down PushBtn"),
                                             LogLine("0.500", 5, "up PushBtn"),
                                             LogLine("0.500", 5, "click PushBtn"),
                                             LogLine("1.000", 10, "key c"),
                                             LogLine("1.200", 12, "key c"),
                                         }));
}

TEST(Simulation, TraceStartsWithTheSceneAndDumpWritesTheState) {
    SimulationOptions options = AtFps(10);
    // Given out of alphabetical order on purpose of the check below, where the dump lists alpha
    // before startScore.
    options.prefs = {{"startScore", 5}, {"alpha", -3}};
    RunResult run = Simulate("0.1 call AddScore 7\n0.2 dump\n", options);
    ASSERT_EQ(run.status, 0) << run.err;
    // The call lands in frame 1, so the score is 5 + 7 = 12. The dump at 0.2 belongs to frame 2
    // but looks before that frame runs, hence its stamp of 0.100 and frame 1.
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             R"({"t":0.000,"frame":0,"scene":"FakeLevel","index":1})",
                             R"({"t":0.100,"frame":1,"state":{"scene":"FakeLevel","timeScale":1,"scaledTime":0.100,)"
                             R"("prefs":{"alpha":-3,"startScore":5},"score":12,"draw":0,"signedIn":false}})",
                         }));
    // The dump shows what its frame's input step finds, and a frame that would only be looked at
    // is not run: the script ended with the frame of its last command.
    EXPECT_EQ(run.frames, 1u);
}

// A stored key that is not UTF-8 reaches the trace as JSON: its bad byte becomes U+FFFD.
TEST(Simulation, AKeyThatIsNotUtf8StaysJsonInTheTrace) {
    SimulationOptions options = AtFps(10);
    options.prefs = {{"caf\xFF", 1}};
    RunResult run = Simulate("0 dump\n", options);
    ASSERT_EQ(run.status, 0) << run.err;
    // Stops the test here if the dump is missing, since the next check indexes the first match.
    ASSERT_EQ(run.Containing("\"state\"").size(), 1u);
    EXPECT_NE(run.Containing("\"state\"")[0].find("\"prefs\":{\"caf\xEF\xBF\xBD\":1}"), std::string::npos)
        << run.Containing("\"state\"")[0];
}

// Three commands share the time 0.1 and are all carried out in frame 1, in script order. The
// failed load among them is traced as an error without ending the run.
TEST(Simulation, SceneChangesErrorsAndServiceCallsAreTraced) {
    RunResult run = Simulate(
        "0.1 call AddScore 4\n"
        "0.1 call Report\n"
        "0.1 call LoadMissing\n"
        "0.2 call LoadMenu\n"
        "0.3 click startGameButton\n"   // a menu field, resolved in the scene running then
        "0.4 dump\n",
        AtFps(10));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Containing("\"service\""),
              std::vector<std::string>{R"({"t":0.100,"frame":1,"service":{"op":"reportScore","score":4}})"});
    EXPECT_EQ(run.Containing("\"error\""),
              std::vector<std::string>{
                  R"({"t":0.100,"frame":1,"log":"Scene with build index 9 is not in the build","severity":"error"})"});
    // The load called at 0.2 is traced in frame 2, so the click at 0.3 finds the menu running and
    // its listener brings the level back within frame 3.
    EXPECT_EQ(run.Containing("\"index\""), (std::vector<std::string>{
                                               R"({"t":0.000,"frame":0,"scene":"FakeLevel","index":1})",
                                               R"({"t":0.200,"frame":2,"scene":"FakeMenu","index":0})",
                                               R"({"t":0.300,"frame":3,"scene":"FakeLevel","index":1})",
                                           }));
    ASSERT_EQ(run.Containing("\"state\"").size(), 1u);
    EXPECT_NE(run.Containing("\"state\"")[0].find(R"("scene":"FakeLevel")"), std::string::npos);
    // Outside a simulation nothing records service calls.
    EXPECT_FALSE(ServiceTraceActive());
}

TEST(Simulation, SameSeedSameBytes) {
    const char* script = "0.1 call Roll\n0.5 click PushBtn\n0.6 dump\n";
    SimulationOptions seed7;
    seed7.seed = 7;
    // The third run keeps the default seed, and the script is the same for all three, so the seed
    // is the one input that differs.
    RunResult a = Simulate(script, seed7), b = Simulate(script, seed7), other = Simulate(script);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_NE(a.lines, other.lines);  // the draw differs with the seed
}

TEST(Simulation, TimeRunsOnWhileTheTimeScaleIsZero) {
    RunResult run = Simulate("0.1 call Pause\n2.05 dump\n", AtFps(10));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.Containing("\"state\"").size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Frame 21 is the first at or after 2.05, so the dump sees frame 20 at 2.000. Scaled time
    // stopped at 0.100, the end of the frame that paused.
    EXPECT_EQ(run.Containing("\"state\"")[0].rfind(
                  R"({"t":2.000,"frame":20,"state":{"scene":"FakeLevel","timeScale":0,"scaledTime":0.100,)", 0),
              0u)
        << run.Containing("\"state\"")[0];
}

TEST(Simulation, SignedInHoldsForTheRunOnly) {
    SimulationOptions options;
    options.signedIn = true;
    RunResult run = Simulate("0 dump\n", options);
    ASSERT_EQ(run.Containing("\"state\"").size(), 1u);
    EXPECT_NE(run.Containing("\"state\"")[0].find("\"signedIn\":true"), std::string::npos);
    // The flag is global, so a run that left it set would sign in every test after it in the same
    // process.
    EXPECT_FALSE(GooglePlayGamesManager::isConnectedToGooglePlayServices);
}

TEST(Simulation, HowARunEnds) {
    // Here frames is the expected number of frames run and states the expected number of dumps
    // answered. An empty duration leaves the end to the script, or to the default length when
    // there is no script.
    struct Case { std::optional<std::string> script; std::optional<double> duration; double fps; uint64_t frames; size_t states; };
    // Frames follow from duration times rate: 60 s at 60 fps is 3600, and 0.5 s at 10 fps is 5. An
    // end command's own frame still runs, so "0.3 end" at 10 fps gives 3 and the later dump is
    // never reached.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 60, 3600, 0},    // no script: 60 s
        {std::nullopt, 0.5, 10, 5, 0},
        {std::nullopt, 0.0, 10, 0, 0},
        {"", std::nullopt, 10, 0, 0},                  // an empty script ends at once
        {"0.2 dump\n", std::nullopt, 10, 1, 1},        // the script's end: its dump looks before frame 2
        {"0.2 dump\n", 1.0, 10, 10, 1},                // a duration outlasts the script
        {"0.2 dump\n5 dump\n", 0.5, 10, 5, 1},         // and cuts it short
        {"0.3 end\n0.5 dump\n", std::nullopt, 10, 3, 0},
        {"0.3 dump\n0.3 end\n", 2.0, 10, 3, 1},        // a dump only looks: the end is in its frame
    };
    for (const Case& c : cases) {
        SimulationOptions options = AtFps(c.fps);
        options.duration = c.duration;
        RunResult run = Simulate(c.script, options);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.frames, c.frames) << c.script.value_or("(no script)") << " duration " << c.duration.value_or(-1);
        EXPECT_EQ(run.Containing("\"state\"").size(), c.states) << c.script.value_or("(no script)");
    }
}

TEST(Simulation, CommandsThatCannotApplyStopWithTheirLineNumber) {
    struct Case { const char* script; const char* errPart; };
    const Case cases[] = {
        {"0.1 dump\n0.2 down NoSuchBtn\n", "script line 2: no control named \"NoSuchBtn\" in scene FakeLevel"},
        {"0.1 click startGameButton\n", "script line 1: no control named \"startGameButton\""},
        {"0.1 call Jump\n", "script line 1: unknown operation \"Jump\" in scene FakeLevel (it has: AddScore, Pause"},
        {"0.1 dump\n\n0.2 call AddScore lots\n", "script line 3: operation \"AddScore\" does not accept the argument \"lots\""},
        {"0.1 call AddScore\n", "script line 1: operation \"AddScore\" needs an argument"},
        {"0.1 dump\n0.2 jump\n", "script line 2: unknown command \"jump\""},
    };
    for (const Case& c : cases) {
        RunResult run = Simulate(c.script, AtFps(10));
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << c.script << " -> " << run.err;
        // One newline means one message: the run stops at the first bad command instead of
        // reporting further ones.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Lines before the bad one were carried out.
        EXPECT_EQ(run.Containing("\"state\"").size(), std::string(c.script).rfind("0.1 dump", 0) == 0 ? 1u : 0u);
    }
}

TEST(Simulation, HiddenControlsResolveButTakeNoPress) {
    // Status 0 shows that the name resolved, as an unknown control would give 2. The empty match
    // below shows that no down, up or click line was logged.
    RunResult run = Simulate("0.1 click HiddenBtn\n0.2 dump\n", AtFps(10));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Containing("HiddenBtn").empty());
}

TEST(Simulation, BadOptionsAreUsageErrors) {
    struct Case { SimulationOptions options; const char* errPart; };
    // Each of these gets a single bad field and keeps the defaults elsewhere, so the message can
    // be tied to that field.
    SimulationOptions zeroFps, nanFps, negativeDuration, missingScene, emptyKey;
    zeroFps.fps = 0;
    // NaN makes every ordered comparison false, so a plain "not above zero" test and a "zero or
    // below" test treat it differently. It needs its own case beside 0.
    nanFps.fps = std::numeric_limits<double>::quiet_NaN();
    negativeDuration.duration = -1;
    missingScene.scene = 4;
    emptyKey.prefs = {{"", 1}};
    const Case cases[] = {
        {zeroFps, "--fps"}, {nanFps, "--fps"}, {negativeDuration, "--duration"},
        {missingScene, "--scene 4: no scene with that build index (the build has 0, 1)"}, {emptyKey, "--pref"},
    };
    for (const Case& c : cases) {
        RunResult run = Simulate("0 dump\n", c.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        // Not even the opening scene line may appear: bad options are refused before any trace is
        // written.
        EXPECT_TRUE(run.lines.empty());
    }
}

TEST(Simulation, PrefAssignments) {
    EXPECT_EQ(ParsePrefAssignment("level=3"), std::make_pair(std::string("level"), 3));
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int, and the
    // plain literal would give the pair a wider type.
    EXPECT_EQ(ParsePrefAssignment("a=-2147483648"), std::make_pair(std::string("a"), -2147483647 - 1));
    // Covers a missing sign, key or value, trailing letters, one above the largest int, a leading
    // space and a hex form. The whole value must be a decimal int.
    for (const char* bad : {"level", "=3", "level=", "level=3x", "level=2147483648", "level= 3", "level=0x10"})
        EXPECT_EQ(ParsePrefAssignment(bad), std::nullopt) << bad;
}

TEST(Simulation, AStoreMovedAsideAtStartUpSaysSoInTheTrace) {
    const TempDir dir("sp_sim_store");
    const std::string path = dir.File("prefs.db");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the simulation opens the store.
    std::ofstream(path) << std::string(200, 'x');  // not an SQLite file
    SimulationOptions options;
    options.prefsPath = path;
    // Without a script the run would last its default 60 s; the start-up message needs just a few
    // frames.
    options.duration = 0.1;
    // A damaged store is not fatal: the run carries on to status 0 and the trouble is told through
    // an error line in the trace.
    const RunResult run = Simulate(std::nullopt, options);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> aside = run.Containing("moved it to");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(aside[0].find("\"severity\":\"error\""), std::string::npos) << aside[0];
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-1"));
}

// Hands out a script one line per read and checks, before each line after the first, that
// the answer to the previous dump is already out, as a driver on a pipe would wait for it.
class WaitingDriver : public std::streambuf {
public:
    // Keeps a reference to the output stream, which must therefore outlive the driver. The lines
    // are moved in.
    WaitingDriver(std::vector<std::string> lines, const std::ostringstream& out) : lines(std::move(lines)), out(out) {}
    int linesGiven = 0;
    std::vector<std::string> seenBeforeLine;  // output at the moment each line was asked for

protected:
    // The stream calls this when its buffer is used up, that is, when the reader wants more than
    // the line it was given. That makes each call the moment to record what the reader has already
    // written.
    int_type underflow() override {
        if (linesGiven == static_cast<int>(lines.size())) return traits_type::eof();
        seenBeforeLine.push_back(out.str());
        // The line is held in a member because the buffer set next points into it and must stay
        // valid until the following call.
        current = lines[static_cast<size_t>(linesGiven++)];
        setg(current.data(), current.data(), current.data() + current.size());
        // Returns the first character without consuming it, as underflow requires, so no line
        // given to the driver may be empty.
        return traits_type::to_int_type(current[0]);
    }

private:
    std::vector<std::string> lines;
    const std::ostringstream& out;
    std::string current;
};

TEST(Simulation, ADumpIsAnsweredBeforeTheNextLineIsRead) {
    std::ostringstream out, err;
    WaitingDriver driver({"0.5 dump\n", "0.5 click PushBtn\n", "1 end\n"}, out);
    std::istream in(&driver);
    // The default rate is 60 fps, so 0.5 s is frame 30 and the dump looks after frame 29, at 29 /
    // 60 = 0.483.
    int status = RunSimulation(SimulationOptions{}, &in, out, err, RegisterFakeScenes);
    ASSERT_EQ(status, 0) << err.str();
    ASSERT_EQ(driver.seenBeforeLine.size(), 3u);
    // Index 1 is the output as it stood when the second line was asked for. The state must begin
    // right after the first newline, directly below the opening scene line, so the answer was out
    // by then.
    EXPECT_EQ(driver.seenBeforeLine[1].find(R"({"t":0.483,"frame":29,"state":)"),
              driver.seenBeforeLine[1].find("\n") + 1);
    // The dump looked before the frame its time falls in, so a command at its time still lands there.
    EXPECT_NE(out.str().find(LogLine("0.500", 30, "click PushBtn")), std::string::npos) << out.str();
}

} // namespace
