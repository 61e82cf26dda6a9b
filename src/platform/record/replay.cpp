// The replay of a play record: simulate's run, watched frame by frame, stopped at the play's
// game over (what happens after it is not part of the play), bounded so that no record can
// make the replay cost more than the longest play.
#include "platform/record/replay.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <streambuf>

#include "core/json_writer.h"
#include "core/scriptable.h"
#include "level/level_catalog.h"
#include "level/level_controller.h"
#include "platform/record/script_reader.h"
#include "platform/record/simulation.h"
#include "scenes/scenes.h"

namespace {

// The replay's trace goes nowhere: only its end counts.
class Discard final : public std::streambuf {
protected:
    // not_eof turns even an eof argument into some other value, so the stream never takes a
    // discarded character for a failed write.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Starts from a fresh result, so a failure carries only its reason: level stays -1, gameOver
// false, and a score or time read before the stop is dropped.
ReplayResult Failed(std::string reason) {
    ReplayResult result;
    result.error = std::move(reason);
    return result;
}

// simulate's messages, without its program prefix and line end.
std::string Reason(std::string message) {
    constexpr std::string_view kPrefix = "sneakypuff simulate: ";
    if (message.starts_with(kPrefix)) message.erase(0, kPrefix.size());
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    // Trailing line ends are gone by now, so a newline found here parts two messages and only the
    // first is kept: "a\nb\n" becomes "a".
    if (auto newline = message.find('\n'); newline != std::string::npos) message.resize(newline);
    return message;
}

// A record holds what a player can do: frame times, touches and keys, and its end. Calls of the
// controller's operations (a test's score bonus among them) and dumps are the tools of tests.
std::optional<std::string> NotPlayerInput(const std::string& script) {
    using Kind = ScriptCommand::Kind;
    // Reads the script through the same ScriptReader grammar, start to end, before an engine runs,
    // so a bad last line is refused without playing the lines above it.
    std::istringstream in(script);
    ScriptReader reader(in);
    for (;;) {
        ScriptLine line = reader.Next();
        // Next skips blank lines and comments itself, so monostate here means the end of the
        // script.
        if (std::holds_alternative<std::monostate>(line)) return std::nullopt;
        if (auto* error = std::get_if<ScriptError>(&line)) return Describe(*error);
        const auto& command = std::get<ScriptCommand>(line);
        if (command.kind == Kind::Call || command.kind == Kind::Dump || command.kind == Kind::CloseAd)
            return "script line " + std::to_string(command.line) + ": only a player's input (dt, down, up, click, key, end) is replayed";
    }
}

} // namespace

SimulationOptions ReplayOptions(const PlayRecord& record) {
    SimulationOptions options;
    options.scene = record.level;
    options.seed = record.seed;
    options.prefs = record.prefs;
    options.signedIn = true;
    options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    return options;
}

ReplayResult Replay(const PlayRecord& record, const ReplayLimits& limits) {
    // The checks run from cheap to costly: fixed comparisons and sizes first, then the parse of
    // the script, and the simulation last.
    if (record.rules != kRulesVersion)
        return Failed("the record was played by rules version \"" + record.rules + "\"; this service replays version \"" +
                      kRulesVersion + "\" only");
    if (!IsLevel(record.level)) return Failed("there is no level " + std::to_string(record.level));
    if (record.script.size() > limits.mostScriptBytes)
        return Failed("the script is longer than " + std::to_string(limits.mostScriptBytes) + " bytes");
    // Counts newlines plus one, so a final newline adds a line: "a\nb\n" counts as 3, and under a
    // limit of 100000 a script may hold 99999 newlines.
    if (static_cast<size_t>(std::count(record.script.begin(), record.script.end(), '\n')) + 1 > limits.mostScriptLines)
        return Failed("the script has more than " + std::to_string(limits.mostScriptLines) + " lines");
    if (record.prefs.size() > limits.mostPrefs)
        return Failed("more than " + std::to_string(limits.mostPrefs) + " prefs");
    // Comes after the size limits, which bound how much text this parse has to read.
    if (auto fault = NotPlayerInput(record.script)) return Failed(*fault);

    SimulationOptions options = ReplayOptions(record);
    ReplayResult result;
    // The level's own start makes this 1; a second start means that the play has moved on to
    // another scene.
    int scenesStarted = 0;
    std::optional<std::string> stopped;
    // Both watchers capture this function's locals by reference, so they must not be called after
    // Replay returns.
    options.sceneStarted = [&](const engine::Scene&) { ++scenesStarted; };
    options.afterFrame = [&](engine::Engine& engine) {
        // Set ahead of the tests below, so the frame that stops the run counts in the time too.
        result.playTime = engine.unscaledTime;
        // Tested before the controller is looked up, so the score of a level entered later is not
        // read.
        if (scenesStarted > 1) {
            stopped = "the record leaves the level before its game over";
            return false;
        }
        // The cast gives null when nothing is found or when what is found is not a level; the
        // score then keeps its last value.
        if (auto* level = dynamic_cast<LevelController*>(FindInspectable())) {
            result.score = level->score;
            // The frame the game reports the play's score in ends it.
            if (level->gameOverRan) {
                result.gameOver = true;
                return false;
            }
        }
        // Follows the game over test, so a play that ends on the very last frame allowed still
        // counts. By default the run stops at frame 900000 (3600 * 250), or once the clock is past
        // 3600 s; exactly 3600 s still passes.
        if (engine.frameCount >= limits.mostFrames || engine.unscaledTime > limits.longestPlay) {
            // The cast makes the message read "3600 s" instead of "3600.000000 s".
            stopped = "the play is longer than the longest play replayed (" + std::to_string(limits.mostFrames) +
                      " frames, " + std::to_string(static_cast<int64_t>(limits.longestPlay)) + " s)";
            return false;
        }
        return true;
    };
    std::istringstream script(record.script);
    Discard discard;
    std::ostream trace(&discard);
    std::ostringstream err;
    const int status = RunSimulation(options, &script, trace, err, RegisterGameScenes);
    // An error of the run itself goes before a watcher's reason.
    if (status != 0) return Failed(Reason(err.str()));
    // A watcher's stop is kept apart from the status, so a refused play fails even when the run
    // returns 0.
    if (stopped) return Failed(*stopped);
    // A script that runs out before the game over also gets here: that is no error, and gameOver
    // stays false for the caller to test.
    result.level = record.level;
    return result;
}

std::optional<std::string> RefuseScore(const PlayRecord& record, int level, int32_t score, const ReplayLimits& limits) {
    // Compared first, since a record of another level can be refused without the cost of a replay.
    if (record.level != level)
        return "the record is of level " + std::to_string(record.level) + ", not " + std::to_string(level);
    ReplayResult result = Replay(record, limits);
    if (result.error) return result.error;
    // Must precede the score comparison: an unfinished play may happen to stand at the reported
    // score.
    if (!result.gameOver)
        return "the record ends before the play's game over (at " + std::to_string(result.playTime) +
               " s, with a score of " + std::to_string(result.score) + ")";
    if (result.score != score)
        return "the record's play ends with a score of " + std::to_string(result.score) + ", not " + std::to_string(score);
    return std::nullopt;
}

std::string PlayRecordJson(const PlayRecord& record) {
    JsonWriter out;
    out.BeginObject().Key("rules").Value(record.rules).Key("seed").Value(record.seed).Key("prefs").BeginObject();
    for (const auto& [key, value] : record.prefs) out.Key(key).Value(value);
    out.EndObject().Key("script").Value(record.script).EndObject();
    return out.str();
}
