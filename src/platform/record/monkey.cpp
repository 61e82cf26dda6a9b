// The random-play monkey. It is a simulate script that writes itself: RunSimulation reads it one
// frame at a time through a stream, and each frame's lines are made only after the previous frame
// has run (each batch ends with the next frame's `dt` line, which simulate takes only once the
// frame before it has run).
// Between frames the monkey looks at the live scene to check the rules and to choose what to
// press next; the trace (service calls, scene starts) and the log come back to it as they are
// written. Because the run is nothing but a simulate script, the script it records replays it.
#include "platform/record/monkey.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "core/exact_number.h"
#include "core/scriptable.h"
#include "core/splitmix.h"
#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "level/level_catalog.h"
#include "platform/record/play_rules.h"
#include "platform/record/script_input.h"

namespace {

using engine::GameObject;

// The monkey's own generator, apart from the game's so that the replay (which has no monkey)
// draws the same game numbers.
class MonkeyRandom : public SplitMix {
public:
    explicit MonkeyRandom(uint64_t seed) : SplitMix(seed ^ 0x6d6f6e6b6579ull) {}
};

std::string Exact(double v) { return ExactNumber(v); }

// Operations that take an argument, with the arguments a player's buttons can give them.
struct ArgumentChoice {
    std::string_view operation;
    std::vector<std::string_view> values;
};
std::vector<ArgumentChoice> KnownArguments() {
    // The menu's level entries, one for each level of the catalogue; `indices` owns the texts.
    static std::vector<std::string> indices;
    while (static_cast<int>(indices.size()) < LevelCount()) indices.push_back(std::to_string(indices.size()));
    std::vector<std::string_view> levels(indices.begin(), indices.begin() + LevelCount());
    return {{"SelectLevel", std::move(levels)}};
}

// The keys a player has: the game's control keys, Escape, and the game's own keys (M and F11
// are the window's, not the game's).
std::vector<std::string> PlayerKeys() {
    const engine::FrontEndHints& game = engine::GameFrontEnd();
    std::vector<std::string> keys;
    for (const engine::ControlKey& control : game.controlKeys) keys.push_back(control.key);
    keys.push_back("escape");
    keys.insert(keys.end(), game.gameKeys.begin(), game.gameKeys.end());
    return keys;
}

class Monkey;

// The script stream: asks the monkey for the next frame's lines whenever simulate reads past
// the last batch.
class ScriptSource : public std::streambuf {
public:
    explicit ScriptSource(Monkey& monkey) : monkey(monkey) {}

protected:
    int_type underflow() override;

private:
    Monkey& monkey;
    std::string batch;
};

// The trace stream: hands each complete line to the monkey.
class TraceTap : public std::streambuf {
public:
    TraceTap(Monkey& monkey, std::ostream* copy) : monkey(monkey), copy(copy) {}

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    void Take(char c);
    Monkey& monkey;
    std::ostream* copy;
    std::string line;
};

class Monkey final : public engine::LogSink {
public:
    Monkey(uint64_t seed, int64_t budget, std::ostream* replay) : budget(budget), replay(replay), random(seed) {}

    // The next frame's lines, or empty at the end of the run.
    std::string NextBatch();
    void TraceLine(std::string_view line);
    void Write(engine::Severity severity, std::string_view line) override;

    // Takes what the rules found into the result.
    void Settle() {
        result.gameOvers = rules.GameOvers();
        if (!rules.Passed() && result.passed) {
            result.passed = false;
            result.violation = rules.Violation();
            result.violationFrame = rules.ViolationFrame();
        }
    }

    MonkeyResult result;

private:
    struct Control {
        engine::Weak<GameObject> object;
        std::string name;
        double weight = 0;  // of being chosen, this frame
    };
    // How this play presses: drawn afresh at every scene start, so that some plays are long and
    // calm and others a storm of navigation.
    struct Mood {
        double eventsPerFrame = 0.3;
        double callShare = 0.05;
        double hiddenWeight = 1;
    };

    void Refresh();
    void CollectControls(std::vector<Control>& out);
    void CollectFrom(GameObject& object, std::string& path, std::vector<Control>& out);
    // One random input line, or empty when there is nothing to do.
    std::string Event(double time, bool firstFrame);
    void Record(const std::string& line);
    void DrawMood();

    const int64_t budget;
    std::ostream* replay;
    MonkeyRandom random;
    Mood mood;
    uint64_t moodFrame = 0;
    bool started = false;
    bool finished = false;
    bool firstFrameAhead = true;  // the next frame is a scene's first
    double frameTime = 0;  // of the frame about to run
    int unreachable = 0;  // in the last collection of controls
    std::vector<Control> controls;
    int refreshedScene = -1;
    uint64_t refreshedFrame = 0;
    PlayRules rules;
};

int ScriptSource::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    batch = monkey.NextBatch();
    if (batch.empty()) return traits_type::eof();
    setg(batch.data(), batch.data(), batch.data() + batch.size());
    return traits_type::to_int_type(*gptr());
}

void TraceTap::Take(char c) {
    if (c != '\n') {
        line += c;
        return;
    }
    monkey.TraceLine(line);
    if (copy) *copy << line << '\n';
    line.clear();
}

TraceTap::int_type TraceTap::overflow(int_type ch) {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) Take(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
}

std::streamsize TraceTap::xsputn(const char* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i) Take(s[i]);
    return n;
}

void Monkey::Record(const std::string& line) {
    if (replay) *replay << line << '\n';
}

void Monkey::DrawMood() {
    moodFrame = engine::Engine::Current().frameCount;
    static constexpr double kRates[] = {0.6, 0.3, 0.1};
    static constexpr double kCalls[] = {0.2, 0.03, 0.003};
    static constexpr double kHidden[] = {1, 0.1};
    mood.eventsPerFrame = kRates[random.Below(3)];
    mood.callShare = kCalls[random.Below(3)];
    mood.hiddenWeight = kHidden[random.Below(2)];
}

// Trace lines arrive while the frame runs; only scene starts and service calls matter here.
void Monkey::TraceLine(std::string_view line) {
    if (line.find("\"state\":") != std::string_view::npos) return;  // the monkey's own dumps
    if (size_t at = line.find(",\"scene\":\""); at != std::string_view::npos) {
        size_t nameStart = at + 10;
        std::string name(line.substr(nameStart, line.find('"', nameStart) - nameStart));
        int index = -1;
        if (size_t i = line.find("\"index\":"); i != std::string_view::npos) {
            std::string_view digits = line.substr(i + 8);
            std::from_chars(digits.data(), digits.data() + digits.size(), index);
        }
        ++result.sceneLoads[name];
        rules.SceneStarted(name, index, engine::Engine::Current().timeScale);
        firstFrameAhead = true;
        DrawMood();
        return;
    }
    if (size_t at = line.find("\"service\":{\"op\":\""); at != std::string_view::npos) {
        size_t opStart = at + 17;
        std::string op(line.substr(opStart, line.find('"', opStart) - opStart));
        ++result.services[op];
        rules.ServiceCalled(op);
    }
}

void Monkey::Write(engine::Severity severity, std::string_view line) { rules.LogLine(severity, line); }

// The controls are found again after each scene start, and now and then for what play creates.
void Monkey::Refresh() {
    const uint64_t frame = engine::Engine::Current().frameCount;
    if (refreshedScene == rules.ScenesStarted() && frame < refreshedFrame + 120) return;
    refreshedScene = rules.ScenesStarted();
    refreshedFrame = frame;
    controls.clear();
    CollectControls(controls);
}

void Monkey::CollectFrom(GameObject& object, std::string& path, std::vector<Control>& out) {
    const size_t before = path.size();
    if (!path.empty()) path += '/';
    path += object.name;
    bool pressable = false;
    for (const auto& c : object.components()) pressable = pressable || c->HandlesPointer();
    if (pressable) {
        engine::Engine& engine = engine::Engine::Current();
        const bool spaced = object.name.find_first_of(" \t") != std::string::npos ||
                            path.find_first_of(" \t") != std::string::npos;
        std::string name;
        if (object.name.find_first_of(" \t") == std::string::npos && !object.name.empty() &&
            ResolveScriptControl(engine, object.name) == &object)
            name = object.name;
        else if (!spaced && ResolveScriptControl(engine, path) == &object)
            name = path;
        if (name.empty())
            ++unreachable;
        else
            out.push_back({&object, std::move(name), 0});
    }
    for (const auto& child : object.children()) CollectFrom(*child, path, out);
    path.resize(before);
}

void Monkey::CollectControls(std::vector<Control>& out) {
    engine::Engine& engine = engine::Engine::Current();
    std::string path;
    unreachable = 0;
    if (engine::Scene* scene = engine.ActiveScene())
        for (const auto& root : scene->roots()) CollectFrom(*root, path, out);
    for (const auto& root : engine.PersistentScene().roots()) CollectFrom(*root, path, out);
    result.unreachableControls = std::max(result.unreachableControls, unreachable);
}

std::string Monkey::Event(double time, bool firstFrame) {
    const std::string at = Exact(time) + ' ';
    double roll = random.Unit();
    if (roll < 0.02) {
        const std::vector<std::string> keys = PlayerKeys();
        return at + "key " + keys[random.Below(keys.size())];
    }
    if (roll < 0.02 + (firstFrame ? 0.5 : mood.callShare)) {
        Inspectable* inspectable = FindInspectable();
        std::vector<std::string> names = inspectable ? inspectable->OperationNames() : std::vector<std::string>{};
        if (!names.empty()) {
            const std::string& op = names[random.Below(names.size())];
            for (const ArgumentChoice& known : KnownArguments())
                if (known.operation == op)
                    return at + "call " + op + ' ' + std::string(known.values[random.Below(known.values.size())]);
            return at + "call " + op;
        }
    }
    for (Control& c : controls) {
        GameObject* object = c.object.Get();
        c.weight = !object ? 0.0 : object->activeInHierarchy() ? 1.0 : mood.hiddenWeight;
    }
    double total = 0;
    for (const Control& c : controls) total += c.weight;
    if (total <= 0) return {};
    double pick = random.Unit() * total;
    const Control* chosen = nullptr;
    for (const Control& c : controls) {
        if (c.weight <= 0) continue;
        chosen = &c;
        pick -= c.weight;
        if (pick < 0) break;
    }
    double kind = random.Unit();
    const char* verb = kind < 0.4 ? "down" : kind < 0.8 ? "up" : "click";
    return at + verb + ' ' + chosen->name;
}

std::string Monkey::NextBatch() {
    if (finished) return {};
    engine::Engine& engine = engine::Engine::Current();
    // Each read after the first comes once the frame before it has run: check that frame.
    if (started) {
        rules.CheckFrame(engine);
        Refresh();
        Settle();
    }
    if (engine.frameCount >= moodFrame + 3000) DrawMood();
    result.frames = engine.frameCount;
    result.playSeconds = engine.unscaledTime;
    if (!result.passed || result.events >= budget) {
        finished = true;
        if (!result.passed)
            Record("# the monkey stopped after frame " + std::to_string(result.violationFrame) + ": " + result.violation);
        return {};
    }
    std::string batch;
    auto add = [&](const std::string& line) {
        Record(line);
        batch += line;
        batch += '\n';
    };
    // A frame of 1/240 s to 0.1 s.
    auto drawFrameTime = [&] { return 1.0 / 240 + random.Unit() * (0.1 - 1.0 / 240); };
    if (!started) {
        started = true;
        frameTime = drawFrameTime();
        add("0 dt " + Exact(frameTime));
    }
    // This frame's input, then the length of the next frame, stamped with this frame's end: simulate
    // holds that line back until this frame has run, and only then reads further, which brings it
    // back here for the next frame.
    const double end = engine.unscaledTime + frameTime;  // exactly as simulate adds it up
    // A scene's first frame always gets input, calls of its operations often: a tap can land
    // before the scene's components have started, and that is where start-up order bites.
    const bool firstFrame = firstFrameAhead;
    firstFrameAhead = false;
    int count = 0;
    while (count < 4 && result.events < budget &&
           ((firstFrame && count == 0) || random.Chance(count == 0 ? mood.eventsPerFrame : 0.3))) {
        std::string line = Event(end, firstFrame);
        if (line.empty()) break;
        add(line);
        ++count;
        ++result.events;
        if (firstFrame) ++result.firstFrameEvents;
    }
    frameTime = drawFrameTime();
    add(Exact(end) + " dt " + Exact(frameTime));
    return batch;
}

} // namespace

MonkeyResult RunMonkey(const SimulationOptions& options, int64_t events, std::ostream* replay,
                       const std::function<void(engine::Engine&)>& registerScenes, std::ostream* trace) {
    // Runs from another scene or sign-in draw other input, not the same input from elsewhere.
    const uint64_t monkeySeed = options.seed ^ (static_cast<uint64_t>(options.scene) << 40) ^
                                (options.signedIn ? 0x5157ull << 48 : 0);
    Monkey monkey(monkeySeed, events, replay);
    ScriptSource source(monkey);
    TraceTap tap(monkey, trace);
    std::istream script(&source);
    std::ostream traced(&tap);
    std::ostringstream err;
    SimulationOptions run = options;
    run.duration.reset();  // the run ends with the script
    engine::Log::Attach(&monkey);
    int status = 0;
    try {
        status = RunSimulation(run, &script, traced, err, registerScenes);
    } catch (const std::exception& e) {
        monkey.result.passed = false;
        monkey.result.violation = std::string("exception: ") + e.what();
    }
    engine::Log::Detach(&monkey);
    monkey.Settle();
    if (status != 0 && monkey.result.passed) {
        monkey.result.passed = false;
        std::string message = err.str();
        while (!message.empty() && message.back() == '\n') message.pop_back();
        monkey.result.violation = "simulate stopped with status " + std::to_string(status) + ": " + message;
        monkey.result.violationFrame = monkey.result.frames;
    }
    return monkey.result;
}

int RunMonkeyCommand(const SimulationOptions& options, int64_t events, const std::string& replayPath,
                     std::ostream& out, std::ostream& err,
                     const std::function<void(engine::Engine&)>& registerScenes) {
    std::ofstream file;
    std::ostringstream inMemory;
    std::ostream* replay = &inMemory;
    if (!replayPath.empty()) {
        file.open(replayPath);
        if (!file) {
            err << "sneakypuff simulate: cannot write the replay script " << replayPath << '\n';
            return 2;
        }
        replay = &file;
    }
    const std::string command = "sneakypuff simulate --scene " + std::to_string(options.scene) + " --seed " +
                                std::to_string(options.seed) + (options.fps != 60 ? " --fps " + Exact(options.fps) : "") +
                                (options.signedIn ? " --signed-in" : "") +
                                (options.signIn == SignInStatus::Canceled        ? " --signin cancel"
                                 : options.signIn == SignInStatus::InternalError ? " --signin error"
                                                                                 : "");
    *replay << "# replays " << command << " --monkey " << events << "\n";
    const auto began = std::chrono::steady_clock::now();
    MonkeyResult result = RunMonkey(options, events, replay, registerScenes);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    replay->flush();

    out << "monkey: seed " << options.seed << ", scene " << options.scene << ": " << result.events << " events in "
        << result.frames << " frames, " << Exact(std::round(result.playSeconds)) << " s of play; scenes started:";
    for (const auto& [name, count] : result.sceneLoads) out << ' ' << name << ' ' << count;
    if (result.unreachableControls > 0)
        out << "; " << result.unreachableControls << " controls a script cannot name (left out)";
    out << "; " << result.firstFrameEvents << " events in a scene's first frame";
    out << '\n' << "monkey: " << result.gameOvers << " game overs; services called:";
    for (const auto& [op, count] : result.services) out << ' ' << op << ' ' << count;
    out << '\n';
    err << "monkey: " << Exact(std::round(wall * 100) / 100) << " s of wall time\n";
    if (result.passed) {
        out << "monkey: every rule held\n";
        return 0;
    }
    out << "monkey: VIOLATION at frame " << result.violationFrame << " (seed " << options.seed
        << "): " << result.violation << '\n';
    if (!replayPath.empty()) {
        out << "monkey: replay with: " << command << ' ' << replayPath << '\n';
    } else {
        out << "monkey: replay with: " << command << " SCRIPT, where SCRIPT is:\n" << inMemory.str();
    }
    return 1;
}
