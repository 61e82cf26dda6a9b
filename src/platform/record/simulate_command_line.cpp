// simulate's options: their CLI11 registration, the checks made after parsing, and the run.
#include "platform/record/simulate_command_line.h"

#include <CLI/CLI.hpp>

#include <fstream>

#include "engine/settings_store.h"
#include "level/level_catalog.h"
#include "platform/record/monkey.h"
#include "platform/record/number_options.h"

namespace {
constexpr const char* kUsageHint = "Run with --help for more information.\n";
}

// CLI11 keeps references to these members and fills them while parsing, so this object must stay
// where it is until the parse is over. The defaults shown in the help are read here, at
// registration.
void SimulateCommandLine::AddTo(CLI::App& command) {
    command
        .add_option("--scene", options.scene,
                    "Build index: 0 the menu, 1-" + std::to_string(LevelCount()) + " the levels")
        ->capture_default_str();
    command.add_option("--seed", options.seed, "Seed of the game's random generator")
        ->check(WholeNumber(0, UINT64_MAX))
        ->capture_default_str();
    command.add_option("--fps", options.fps, "Frames per second; the frame time is exactly 1/F")->capture_default_str();
    // A CLI11 check returns the text of the problem, or an empty string to accept the value.
    command.add_option("--prefs", options.prefsPath, "Settings store file (default: a fresh one in memory)")
        ->check(engine::SettingsPathProblem);
    // Kept as raw text here; Finish splits and checks each one.
    command.add_option("--pref", prefAssignments, "Store KEY=VALUE (an integer) before the scene starts")
        ->allow_extra_args(false);  // one KEY=VALUE per --pref, so a script path is never taken for one
    command.add_flag("--signed-in", options.signedIn, "Start signed in to the game services");
    command.add_option("--signin", signIn, "What every sign-in answers: ok, cancel or error")
        ->check(CLI::IsMember({"ok", "cancel", "error"}))
        ->capture_default_str();
    command.add_option("--ads", ads,
                       "Adverts: ok (each loads; a shown one stays until the script's close-ad), fail-load "
                       "(every load fails) or fail-open (every showing fails)")
        ->check(CLI::IsMember({"ok", "fail-load", "fail-open"}))
        ->capture_default_str();
    // An optional stays empty unless the option is given, which lets Finish tell "--duration 0"
    // from no duration.
    command.add_option("--duration", duration,
                       "Stop after this many seconds of unscaled time (default: when the script ends, "
                       "or 60 without a script)");
    command.add_option("--monkey", monkeyEvents,
                       "Play this many random input events instead of a script, checking the game's rules "
                       "after every frame; prints a script that replays the first broken one")
        ->check(WholeNumber(0, kMostMonkeyEvents));
    command.add_option("--replay", replayPath, "With --monkey: write the replay script to this file");
    command.add_option("script", scriptPath, "Script file, or - for standard input");
}

// Call once the parse has succeeded: it turns the texts that the options were parsed into into the
// fields of `options` that the run reads.
std::optional<int> SimulateCommandLine::Finish(std::ostream& err) {
    auto usage = [&err](const std::string& message) {
        err << "sneakypuff simulate: " << message << '\n' << kUsageHint;
        return std::optional<int>(2);
    };
    // Emptied first, so a second call does not store each pref twice.
    options.prefs.clear();
    for (const std::string& text : prefAssignments) {
        auto pref = ParsePrefAssignment(text);
        if (!pref) return usage("--pref " + text + ": expected KEY=VALUE with an integer VALUE");
        options.prefs.push_back(*pref);
    }
    options.duration = duration;
    // The IsMember check has let through three words only, so the last arm stands for "ok"; the
    // adverts below work the same way.
    options.signIn = signIn == "cancel"  ? SignInStatus::Canceled
                     : signIn == "error" ? SignInStatus::InternalError
                                         : SignInStatus::Success;
    using Ads = RecordingAdvertising::Outcome;
    options.ads = ads == "fail-load" ? Ads::FailLoad : ads == "fail-open" ? Ads::FailOpen : Ads::Ok;
    // Tests whether the options were given, not their values: "--monkey 0" with a script is
    // refused too.
    if (monkeyEvents && (!scriptPath.empty() || duration))
        return usage("--monkey plays without a script and ends after its events: leave out the script and --duration");
    if (!replayPath.empty() && !monkeyEvents) return usage("--replay needs --monkey");
    return std::nullopt;
}

// Expects Finish to have returned nullopt, since prefs, duration, sign-in and advert outcomes
// reach `options` only there.
int RunSimulateCommand(const SimulateCommandLine& line, std::istream& in, std::ostream& out, std::ostream& err,
                       const std::function<void(engine::Engine&)>& registerScenes) {
    // Again presence and not value, so "--monkey 0" goes to the monkey and not to a run without a
    // script.
    if (line.monkeyEvents)
        return RunMonkeyCommand(line.options, *line.monkeyEvents, line.replayPath, out, err, registerScenes);
    // Declared out here because `script` may point to it: inside the branch that opens it, it
    // would be closed before the simulation reads a line.
    std::ifstream file;
    // Stays null when no script is named, which is how RunSimulation is told that there is none.
    std::istream* script = nullptr;
    // Compared before a file is opened, so a script file that is really named "-" has to be given
    // as "./-".
    if (line.scriptPath == "-") {
        script = &in;
    } else if (!line.scriptPath.empty()) {
        file.open(line.scriptPath);
        // Fails with status 2, the same as a usage error from Finish, and before the simulation
        // starts.
        if (!file) {
            err << "sneakypuff simulate: cannot open the script " << line.scriptPath << '\n';
            return 2;
        }
        script = &file;
    }
    return RunSimulation(line.options, script, out, err, registerScenes);
}
