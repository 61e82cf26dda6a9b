// The `sneakypuff` command: parses the command line and hands over to the game in a window
// (`play`, also when no command is given) or to the headless simulation (`simulate`).
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#if defined(__ANDROID__)
#include <SDL_main.h>  // SDL's activity calls SDL_main, with no command line: the game in its window
#endif

#include "level/level_catalog.h"
#include "engine/settings_store.h"
#include "platform/record/number_options.h"
#include "platform/record/simulate_command_line.h"
#include "platform/record/simulation.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "services/build_settings.h"

namespace {

// Usage errors exit with status 2; help exits with 0.
int Exit(const CLI::App& app, const CLI::ParseError& e) {
    // CLI11 prints help to the first stream and errors to the second, and returns a different
    // non-zero code for each kind of error; these all become 2 below.
    int code = app.exit(e, std::cout, std::cerr);
    return code == 0 ? 0 : 2;
}

} // namespace

// Options are bound to `simulate` and `play` by reference, so both are declared before the parse
// and outlive it. The parse fills them in, the online settings are then derived from the result,
// and only after that is one of the two runners chosen.
int main(int argc, char** argv) {
    CLI::App app{"Sneaky Puff"};
    // None or one: naming no command is accepted and falls through to the window, while naming
    // both is a usage error.
    app.require_subcommand(0, 1);

    SimulateCommandLine simulate;
    CLI::App* simulateCommand =
        app.add_subcommand("simulate", "Run a scene headless and deterministically, writing a JSON Lines trace");
    simulate.AddTo(*simulateCommand);

    WindowOptions play;
    CLI::App* playCommand = app.add_subcommand("play", "Play the game in a window (default when no command is given)");
    // The default shown in the help is captured here, so `play.scene` must already hold it.
    playCommand
        ->add_option("--scene", play.scene,
                     "Build index: 0 the menu, 1-" + std::to_string(LevelCount()) + " the levels")
        ->capture_default_str();
    playCommand->add_option("--prefs", play.prefsPath, "Settings store file (default: the player's own)")
        ->check(engine::SettingsPathProblem);
    playCommand->add_option("--script", play.scriptPath, "Play a simulate script in the window");
    playCommand->add_option("--screenshot", play.screenshotPath, "Write a PNG of frame --frames (default 1), then exit");
    playCommand->add_option("--text-boxes", play.textBoxesPath,
                            "With --screenshot: write the boxes of its texts, in its pixels (\"x y w h\" a line)");
    playCommand->add_option("--draw-trace", play.drawTracePath,
                            "Write each frame's drawing, pointer targets and layout as text (behaviour traces)");
    playCommand->add_option("--frames", play.frames, "Run this many frames of exactly 1/60 s, then exit")
        ->check(CLI::Range(1, 100000000));
    // The match is case-sensitive: `OK` is refused.
    playCommand->add_option("--ads", play.ads, "House adverts: ok, fail-load or fail-open")
        ->check(CLI::IsMember({"ok", "fail-load", "fail-open"}))
        ->capture_default_str();
    playCommand->add_option("--seed", play.seed, "Seed of the game's random numbers (and of the soak's player)")
        ->check(WholeNumber(0, UINT64_MAX));
    playCommand->add_option("--soak", play.soakSeconds,
                            "Let a synthetic player play this many seconds of real time, checking the game's rules")
        ->check(FiniteNumber(1, 1e7, "1 to 10000000"));
    playCommand->add_option("--bench-frames", play.benchFrames,
                            "Time this many frames beside a bare loop of the same draw calls, then exit")
        ->check(CLI::Range(1, 100000000));
    playCommand->add_option("--online", play.onlineUrl,
                            "The leaderboard service to sign in to, http://HOST:PORT (default: the build's SP_ONLINE_URL)");
    playCommand->add_option("--record-plays", play.playsPath,
                            "Append every reported score with the record of its play to this file (JSON lines)");
    // Only receives the raw text; the parsed numbers reach `play` through the check below.
    std::string windowSize;
    playCommand->add_option("--window", windowSize, "Open the window at this size, WIDTHxHEIGHT (e.g. 1280x720)")
        ->check([&play](const std::string& text) -> std::string {
            // from_chars, not sscanf: a number too large for an int is refused, not undefined.
            int w = 0, h = 0;
            const char* end = text.data() + text.size();
            // For `1280x720` this stops at the `x` with w = 1280, and the second call reads 720 up
            // to the end. For `1280` it stops at the end, so `by` is false and nothing past the
            // text is read.
            auto width = std::from_chars(text.data(), end, w);
            const bool by = width.ec == std::errc() && width.ptr != end && (*width.ptr == 'x' || *width.ptr == 'X');
            auto height = by ? std::from_chars(width.ptr + 1, end, h) : width;
            // Requiring the second number to end the text refuses `1280x720p`; `1280x` fails
            // because no digits follow. A minus sign does parse, but the lower bound refuses it.
            if (!by || height.ec != std::errc() || height.ptr != end || w < 16 || h < 16 || w > 16384 || h > 16384)
                return "a size WIDTHxHEIGHT, each 16 to 16384, such as 1280x720";
            // Stored only once both numbers have passed, so a refused size leaves `play`
            // untouched. An empty string tells CLI11 the value is accepted.
            play.windowWidth = w;
            play.windowHeight = h;
            return "";
        });

    // A session that starts in a level finds what the menu would have left behind.
    simulate.options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    play.leaveMenuBehind = scenes::LeaveMenuServicesBehind;

    try {
        // Checks run in here, and a request for help arrives as an exception too, which is why
        // `Exit` has to tell the two apart.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return Exit(app, e);
    }

    // Done after the parse so that an address given with --online wins over the build's.
    if (play.onlineUrl.empty()) play.onlineUrl = build_settings::kOnlineServiceAddress;
    // Must follow the fallback above: the build's own address also turns recording on, as does a
    // file to append plays to.
    play.recordPlays = !play.onlineUrl.empty() || !play.playsPath.empty();

    if (simulateCommand->parsed()) {
        // Tests whether a status is present, not its value: a returned 0 also ends the program
        // here, before the simulation runs.
        if (auto status = simulate.Finish(std::cerr)) return *status;
        return RunSimulateCommand(simulate, std::cin, std::cout, std::cerr, RegisterGameScenes);
    }

    // Reached by `play` and by no command at all; in the latter case the options keep their
    // defaults.
    return RunWindow(play, RegisterGameScenes);
}
