// The script a play is recorded as. The replay applies a line at TIME in the first frame whose
// time has reached it, and a `dt` line from the first frame that begins at or after it; both
// are written at the very clock values the window's frames had (which the replay's own sums
// reproduce bit for bit, from the same 0), in the shortest text that reads back to them.
#include "platform/record/play_recorder.h"

#include <algorithm>

#include "core/exact_number.h"
#include "core/scriptable.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "level/level_catalog.h"
#include "platform/record/script_input.h"
#include "platform/record/script_reader.h"

PlayRecorder::PlayRecorder(engine::Engine& e, PointerRouter& r, SeedSource seeds)
    : engine(e), router(r), newSeed(std::move(seeds)) {
    engine.onSceneLoading = [this](int buildIndex) { LevelLoading(buildIndex); };
    router.onRouted = [this](const PointerRouter::Routed& input) { Routed(input); };
}

PlayRecorder::~PlayRecorder() {
    engine.onSceneLoading = nullptr;
    router.onRouted = nullptr;
}

const std::vector<std::string>& PlayRecorder::PlayPrefs() {
    static const std::vector<std::string> keys{"FirstTimeLoaded", "FirstTimeRawFoodLoaded", "FirstTimeBirdLoaded"};
    return keys;
}

void PlayRecorder::LevelLoading(int buildIndex) {
    recording = IsLevel(buildIndex);
    script.clear();
    waiting.clear();
    fault.reset();
    frameLength = 0;
    if (!recording) return;
    // The level starts as its replay does: on clocks at 0, from a seed of its own.
    play = PlayRecord{};
    play.level = buildIndex;
    play.seed = newSeed();
    engine::Random::Seed(play.seed);
    engine.RestartClocks();
    if (engine.settings)
        for (const std::string& key : PlayPrefs())
            if (engine.settings->HasKey(key)) play.prefs.emplace_back(key, engine.settings->GetInt(key));
}

std::optional<std::string> PlayRecorder::NameOf(engine::GameObject* object) const {
    // The object's name, else its path from its root: whichever the replay finds it by.
    if (ResolveScriptControl(engine, object->name) == object && object->name.find_first_of(" \t#") == std::string::npos)
        return object->name;
    std::string path = object->name;
    for (engine::GameObject* up = object->parent(); up; up = up->parent()) path = up->name + "/" + path;
    if (path.find_first_of(" \t#") == std::string::npos && ResolveScriptControl(engine, path) == object) return path;
    return std::nullopt;
}

void PlayRecorder::Routed(const PointerRouter::Routed& input) {
    if (!recording || fault) return;
    using Kind = PointerRouter::Routed::Kind;
    if (input.kind == Kind::Key) {
        waiting.push_back("key " + input.key);
        return;
    }
    const std::optional<std::string> name = NameOf(input.object);
    if (!name) {
        fault = "no script name finds the object \"" + input.object->name + "\" pressed";
        return;
    }
    const char* verb = input.kind == Kind::Down ? "down" : input.kind == Kind::Up ? "up" : "release";
    waiting.push_back(std::string(verb) + " " + *name);
}

double PlayRecorder::StepFor(double elapsed) {
    const double owed = elapsed + carried;
    const double grains = std::max(1.0, std::floor(owed / kFrameGrain + 0.5));
    const double step = std::min(grains * kFrameGrain, kLongestFrame);
    // A display faster than the grain runs ahead; a tenth of a second of it at most.
    carried = std::clamp(owed - step, -0.1, 0.1);
    return step;
}

void PlayRecorder::BeforeStep(double dt) {
    if (!recording) return;
    if (dt != frameLength) {
        script += ExactNumber(engine.unscaledTime) + " dt " + ExactNumber(dt) + "\n";
        frameLength = dt;
    }
    const std::string time = ExactNumber(engine.unscaledTime + dt);
    for (const std::string& line : waiting) script += time + " " + line + "\n";
    waiting.clear();
}

std::optional<PlayRecord> PlayRecorder::CurrentPlay() const {
    if (!recording || fault) return std::nullopt;
    PlayRecord record = play;
    // The script goes on to the frame after this one, so that its replay runs this one whole.
    record.script = script + ExactNumber(engine.unscaledTime + frameLength) + " end\n";
    return record;
}
