// The `sneakypuff` command: parses the command line and hands over to the game in a window
// (`play`, also when no command is given) or to the headless simulation (`simulate`).
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/record/simulation.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"

namespace {

// Usage errors exit with status 2; help exits with 0.
int Exit(const CLI::App& app, const CLI::ParseError& e) {
    int code = app.exit(e, std::cout, std::cerr);
    return code == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Sneaky Puff"};
    app.require_subcommand(0, 1);

    SimulationOptions simulate;
    std::vector<std::string> prefAssignments;
    std::optional<double> duration;
    std::string scriptPath;
    CLI::App* simulateCommand =
        app.add_subcommand("simulate", "Run a scene headless and deterministically, writing a JSON Lines trace");
    simulateCommand->add_option("--scene", simulate.scene, "Build index: 0 the menu, 1-4 the levels")->capture_default_str();
    simulateCommand->add_option("--seed", simulate.seed, "Seed of the game's random generator")->capture_default_str();
    simulateCommand->add_option("--fps", simulate.fps, "Frames per second; the frame time is exactly 1/F")->capture_default_str();
    simulateCommand->add_option("--prefs", simulate.prefsPath, "Settings store file (default: a fresh one in memory)");
    simulateCommand->add_option("--pref", prefAssignments, "Store KEY=VALUE (an integer) before the scene starts")
        ->allow_extra_args(false);  // one KEY=VALUE per --pref, so a script path is never taken for one
    simulateCommand->add_flag("--signed-in", simulate.signedIn, "Start signed in to the game services");
    simulateCommand->add_option("--duration", duration,
                                "Stop after this many seconds of unscaled time (default: when the script ends, "
                                "or 60 without a script)");
    simulateCommand->add_option("script", scriptPath, "Script file, or - for standard input");

    WindowOptions play;
    CLI::App* playCommand = app.add_subcommand("play", "Play the game in a window (default when no command is given)");
    playCommand->add_option("--scene", play.scene, "Build index: 0 the menu, 1-4 the levels")->capture_default_str();
    playCommand->add_option("--prefs", play.prefsPath, "Settings store file (default: the player's own)");
    playCommand->add_option("--script", play.scriptPath, "Play a simulate script in the window");
    playCommand->add_option("--screenshot", play.screenshotPath, "Write a PNG of frame --frames (default 1), then exit");
    playCommand->add_option("--frames", play.frames, "Run this many frames of exactly 1/60 s, then exit")
        ->check(CLI::Range(1, 100000000));
    playCommand->add_option("--bench-frames", play.benchFrames,
                            "Time this many frames beside a bare loop of the same draw calls, then exit")
        ->check(CLI::Range(1, 100000000));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return Exit(app, e);
    }

    if (simulateCommand->parsed()) {
        for (const std::string& text : prefAssignments) {
            auto pref = ParsePrefAssignment(text);
            if (!pref) {
                std::cerr << "sneakypuff simulate: --pref " << text << ": expected KEY=VALUE with an integer VALUE\n"
                          << "Run with --help for more information.\n";
                return 2;
            }
            simulate.prefs.push_back(*pref);
        }
        simulate.duration = duration;
        std::ifstream file;
        std::istream* script = nullptr;
        if (scriptPath == "-") {
            script = &std::cin;
        } else if (!scriptPath.empty()) {
            file.open(scriptPath);
            if (!file) {
                std::cerr << "sneakypuff simulate: cannot open the script " << scriptPath << '\n';
                return 2;
            }
            script = &file;
        }
        return RunSimulation(simulate, script, std::cout, std::cerr, RegisterGameScenes);
    }

    return RunWindow(play, RegisterGameScenes);
}
