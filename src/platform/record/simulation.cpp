// The simulation loop: read a line, run frames until the frame its time falls in, apply it in
// that frame's input step. A `dump` writes the state as that frame's input step finds it (the
// frames before it have run, nothing of its own frame yet), before any further line is read: a
// driver on a pipe can read each answer before it decides the next command, and a dump never
// moves a command to another frame.
#include "platform/record/simulation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "core/scriptable.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "platform/record/pointer_router.h"
#include "platform/record/recording_menu_services.h"
#include "platform/record/recording_services.h"
#include "platform/record/script_input.h"
#include "platform/record/script_reader.h"
#include "platform/record/trace.h"
#include "services/google_play_games_manager.h"

namespace {

constexpr const char* kPrefix = "sneakypuff simulate: ";

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Runs one simulation once its options are known to be sound.
class Simulation {
public:
    Simulation(const SimulationOptions& options, std::istream* script, std::ostream& out, std::ostream& err)
        : options(options), script(script), out(out), err(err) {}

    int Run(const std::function<void(engine::Engine&)>& registerScenes);

private:
    // Queues a command into the next frame. False (with `failure` set) when it cannot apply.
    bool Apply(const ScriptCommand& command);
    int Fail(const std::string& message) {
        err << kPrefix << message << '\n';
        err.flush();
        return 2;
    }

    const SimulationOptions& options;
    std::istream* script;
    std::ostream& out;
    std::ostream& err;
    engine::Engine* engine = nullptr;
    std::unique_ptr<PointerRouter> pointers;      // a script's fingers and keys, as the window's
    RecordingAdvertising* advertising = nullptr;  // while the run records
    std::string failure;      // why a command could not be applied
    std::string callFailure;  // set by a call that its operation refused, in the input step
};

int Simulation::Run(const std::function<void(engine::Engine&)>& registerScenes) {
    // Declared first so it outlives the engine: components may write settings as the scene unloads.
    std::unique_ptr<engine::SettingsStore> store;
    auto owned = std::make_unique<engine::Engine>();
    engine = owned.get();
    pointers = std::make_unique<PointerRouter>(*engine);  // no window: F11 has nothing to do
    if (registerScenes) registerScenes(*engine);
    if (engine->SceneName(options.scene).empty() || engine->SceneIndex(engine->SceneName(options.scene)) < 0) {
        std::string known;
        for (int i = 0; i < engine->SceneCount(); ++i)
            if (!engine->SceneName(i).empty()) known += (known.empty() ? "" : ", ") + std::to_string(i);
        return Fail("--scene " + std::to_string(options.scene) + ": no scene with that build index (the build has " +
                    (known.empty() ? std::string("none") : known) + ")");
    }

    engine::Random::Seed(options.seed);
    const bool wasSignedIn = GooglePlayGamesManager::isConnectedToGooglePlayServices;
    GooglePlayGamesManager::isConnectedToGooglePlayServices = options.signedIn;

    int status = 0;
    {
        TraceWriter trace(out, *engine);
        TraceLogSink sink(trace);
        // Opened once the trace takes the log: a store that had to be moved aside says so in it.
        store = options.prefsPath ? engine::SettingsStore::Open(*options.prefsPath) : engine::SettingsStore::InMemory();
        for (const auto& [key, value] : options.prefs) store->SetInt(key, value);
        engine->settings = store.get();
        ServiceTraceScope services(trace);
        RecordingServices recording;  // every platform call becomes a "service" line
        RecordingMenuServices menuServices;
        recording.advertising.outcome = options.ads;
        menuServices.signIn.outcome = options.signIn;
        advertising = &recording.advertising;
        engine->onSceneStarted = [&trace, this](const engine::Scene& scene) {
            trace.Scene(scene);
            if (options.sceneStarted) options.sceneStarted(scene);
        };
        if (options.scene >= 1 && options.leaveMenuBehind) options.leaveMenuBehind(*engine);
        engine->LoadScene(options.scene);  // no frame is running: loads at once, at time 0

        double dt = 1.0 / options.fps;  // a `dt` line changes it for the frames that follow
        double tolerance = dt * 1e-6;   // the clocks are sums of dt; never miss a frame by rounding
        const double limit = options.duration ? *options.duration
                             : script         ? std::numeric_limits<double>::infinity()
                                              : 60.0;
        std::optional<ScriptReader> reader;
        if (script) reader.emplace(*script);
        std::optional<ScriptCommand> pending;
        bool scriptEnded = !reader;

        std::string stop;  // a line that is malformed or cannot apply
        // Reads the next line into `pending` unless one is waiting. False after a malformed line.
        auto readAhead = [&] {
            if (pending || scriptEnded) return true;
            ScriptLine line = reader->Next();
            if (auto* error = std::get_if<ScriptError>(&line)) {
                stop = Describe(*error);
                return false;
            }
            if (auto* command = std::get_if<ScriptCommand>(&line))
                pending = std::move(*command);
            else
                scriptEnded = true;
            return true;
        };

        for (;;) {
            // A frame-time change takes effect in the first frame that begins at or after its time.
            while (stop.empty() && readAhead() && pending && pending->kind == ScriptCommand::Kind::FrameTime &&
                   pending->time <= engine->unscaledTime + tolerance) {
                dt = pending->seconds;
                tolerance = dt * 1e-6;
                pending.reset();
            }
            const double frameTime = engine->unscaledTime + dt;
            if (stop.empty() && frameTime > limit + tolerance) break;
            bool end = false;
            int applied = 0;  // lines that act in this frame (a dump only looks)
            // Take every line due in this frame. After an end the frame runs at once.
            while (stop.empty() && !end) {
                if (!readAhead()) break;
                if (!pending || pending->time > frameTime + tolerance) break;
                if (pending->kind == ScriptCommand::Kind::FrameTime) break;  // for the next frame
                if (pending->kind == ScriptCommand::Kind::Dump) {
                    trace.State();  // out before the next line is asked for
                    pending.reset();
                    continue;
                }
                if (!Apply(*pending)) {
                    stop = "script line " + std::to_string(pending->line) + ": " + failure;
                    break;
                }
                end = pending->kind == ScriptCommand::Kind::End;
                ++applied;
                pending.reset();
            }
            // Without a duration the run ends with the script, once its last frame has run.
            if (stop.empty() && scriptEnded && !pending && !options.duration && applied == 0 && reader) break;
            // Everything before a bad line is carried out, so the frame it was read for still runs.
            if (stop.empty() || applied > 0) engine->Step(dt);
            // A call its operation refused came from an earlier line than anything read after it.
            if (!callFailure.empty()) {
                status = Fail(callFailure);
                break;
            }
            if (!stop.empty()) {
                status = Fail(stop);
                break;
            }
            if (!out) break;  // the trace cannot be written: playing on would show nobody anything
            if (end) break;
            if (options.afterFrame && !options.afterFrame(*engine)) break;
        }
        engine->onSceneStarted = nullptr;
        advertising = nullptr;
    }
    // The trace is closed: whatever the scene logs as it unloads is not part of the play.
    pointers.reset();
    owned.reset();
    GooglePlayGamesManager::isConnectedToGooglePlayServices = wasSignedIn;
    out.flush();
    if (!out && status == 0) {
        err << kPrefix << "cannot write the trace (is the output full or closed?)\n";
        err.flush();
        return 1;
    }
    return status;
}

bool Simulation::Apply(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
    case Kind::Down:
    case Kind::Up:
    case Kind::Release:
    case Kind::Click:
    case Kind::Key:
        return RouteScriptInput(*pointers, *engine, command, failure);
    case Kind::Call: {
        Inspectable* inspectable = FindInspectable();
        if (!inspectable) {
            failure = "cannot call " + Quoted(command.name) + ": " + SceneLabel(*engine) +
                      " has no controller or menu";
            return false;
        }
        std::vector<std::string> names = inspectable->OperationNames();
        bool known = false;
        std::string list;
        for (const std::string& n : names) {
            known = known || n == command.name;
            list += (list.empty() ? "" : ", ") + n;
        }
        if (!known) {
            failure = "unknown operation " + Quoted(command.name) + " in " + SceneLabel(*engine) +
                      " (it has: " + (list.empty() ? std::string("none") : list) + ")";
            return false;
        }
        // Resolved again when it runs; scene loads happen only at the end of a frame, so this
        // is the same controller.
        engine->QueueAction([this, line = command.line, name = command.name, arg = command.arg] {
            Inspectable* target = FindInspectable();
            if (target && target->CallOperation(name, arg)) return;
            if (!callFailure.empty()) return;
            callFailure = "script line " + std::to_string(line) + ": operation " + Quoted(name) +
                          (arg ? " does not accept the argument " + Quoted(*arg) : " needs an argument");
        });
        return true;
    }
    case Kind::CloseAd:
        // Checked when it runs: the advert may come on screen in the frames before.
        engine->QueueAction([this, line = command.line] {
            if (advertising && advertising->CloseShown()) return;
            if (callFailure.empty())
                callFailure = "script line " + std::to_string(line) + ": close-ad: no advert is on screen";
        });
        return true;
    case Kind::Dump:
    case Kind::End:
    case Kind::FrameTime:  // taken by the frame loop before it comes here
        return true;
    }
    return true;
}

} // namespace

std::optional<std::pair<std::string, int32_t>> ParsePrefAssignment(std::string_view text) {
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    std::string_view valueText = text.substr(eq + 1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
    if (valueText.empty() || ec != std::errc() || end != valueText.data() + valueText.size()) return std::nullopt;
    return std::make_pair(std::string(text.substr(0, eq)), value);
}

int RunSimulation(const SimulationOptions& options, std::istream* script, std::ostream& out, std::ostream& err,
                  const std::function<void(engine::Engine&)>& registerScenes) {
    auto fail = [&](const std::string& message) {
        err << kPrefix << message << '\n';
        err.flush();
        return 2;
    };
    // Bounded to what the clock can represent (script_reader.h), or a run may never end.
    if (!std::isfinite(options.fps) || options.fps < 1 / kLongestFrame || options.fps > 1 / kShortestFrame)
        return fail("--fps must be from 0.001 to 1000000 frames per second");
    if (options.duration && (!std::isfinite(*options.duration) || *options.duration < 0 ||
                             *options.duration > kLatestScriptTime))
        return fail("--duration must be from 0 to 1000000 seconds");
    for (const auto& pref : options.prefs)
        if (pref.first.empty()) return fail("--pref needs a key: KEY=VALUE");
    if (engine::Engine::Exists()) return fail("an engine is already running in this process");
    Simulation simulation(options, script, out, err);
    return simulation.Run(registerScenes);
}
