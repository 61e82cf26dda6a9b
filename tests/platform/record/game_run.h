// A whole run of the game under simulate, in memory: the game's scenes, the script on stdin and
// what the menu would have left behind when a run starts in a level. For tests that read the trace.
#pragma once
#include <sstream>
#include <string>

#include "platform/record/simulation.h"
#include "scenes/scenes.h"

struct GameRun {
    int status = 0;
    std::string out, err;
    bool Has(const std::string& piece) const { return out.find(piece) != std::string::npos; }
    int Count(const std::string& piece) const {
        int n = 0;
        for (size_t at = out.find(piece); at != std::string::npos; at = out.find(piece, at + 1)) ++n;
        return n;
    }
};

// The options are the caller's own, filled in place: a copy of them trips g++ 12's
// maybe-uninitialized warning (an optional string) at -O1, where the sanitizer build runs.
inline GameRun RunGame(SimulationOptions& options, const std::string& script) {
    options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    std::istringstream in(script);
    std::ostringstream out, err;
    GameRun run;
    run.status = RunSimulation(options, &in, out, err, RegisterGameScenes);
    run.out = out.str();
    run.err = err.str();
    return run;
}
