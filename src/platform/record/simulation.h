// `sneakypuff simulate`: runs a scene headless on a fixed frame time, driven by a script, and
// writes a JSON Lines trace. The same seed, options and script give byte-identical output.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "platform/record/recording_services.h"
#include "services/game_services_client.h"

// What a simulation runs. The defaults are those of the command line.
struct SimulationOptions {
    int scene = 1;                                  // build index: 0 the menu, then the levels of the catalogue
    uint64_t seed = 1;                              // for engine::Random::Seed
    double fps = 60;                                // frame time is exactly 1/fps
    std::optional<std::string> prefsPath;           // settings store file; none: fresh, in memory
    std::vector<std::pair<std::string, int32_t>> prefs;  // stored before the scene starts
    bool signedIn = false;                          // start signed in to the game services
    SignInStatus signIn = SignInStatus::Success;    // what every sign-in answers (--signin)
    RecordingAdvertising::Outcome ads = RecordingAdvertising::Outcome::Ok;  // --ads
    // What the menu leaves behind for the levels (the game's: scenes::LeaveMenuServicesBehind),
    // made before a run that starts in a level loads it. None for scenes without a menu.
    std::function<void(engine::Engine&)> leaveMenuBehind;
    std::optional<double> duration;                 // unscaled seconds; none: script end, or 60 s
    // A watcher of the run (the replay's): told of each scene start, and after every frame, where
    // false ends the run as the script's end would.
    std::function<void(const engine::Scene&)> sceneStarted;
    std::function<bool(engine::Engine&)> afterFrame;
};

/// Parses "KEY=VALUE" (VALUE a 32-bit integer) for --pref. Nullopt when malformed.
std::optional<std::pair<std::string, int32_t>> ParsePrefAssignment(std::string_view text);

/// Runs one simulation. `script` may be null (no script: runs the duration, 60 s by default).
/// Frame N runs at unscaled time N/fps (clocks advance first in a frame); a command at TIME is
/// applied in the input step of the first frame whose time is at or after TIME. A control is
/// named by the controller or menu field that holds it, else by its object's name; `close-ad`
/// closes the advert on screen (a run fails when none is). Returns the
/// exit status: 0, 2 after one message on `err` for bad options or a malformed line, or 1
/// when the trace could not be written.
int RunSimulation(const SimulationOptions& options, std::istream* script, std::ostream& out, std::ostream& err,
                  const std::function<void(engine::Engine&)>& registerScenes);
