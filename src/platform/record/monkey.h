// The random-play monkey behind `sneakypuff simulate --monkey EVENTS`: presses, releases and
// clicks every control it finds, calls the scene's public operations and presses keys, in any
// order, on uneven frames, across whatever scenes the play leads to. After every frame it checks
// the rules that must hold whatever the player does and stops at the first broken one, with a
// simulate script that replays the run exactly.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "platform/record/simulation.h"

// What one monkey run did and found.
struct MonkeyResult {
    bool passed = true;
    std::string violation;          // the first broken rule, empty when none
    uint64_t violationFrame = 0;
    int64_t events = 0;             // input events played (down, up, click, call, key)
    int64_t firstFrameEvents = 0;   // of those, played in a scene's first frame
    uint64_t frames = 0;
    double playSeconds = 0;         // unscaled time played
    std::map<std::string, int> sceneLoads;  // by scene name, the first one included
    int gameOvers = 0;                      // "Game Over" lines
    std::map<std::string, int> services;    // platform service calls by operation
    int unreachableControls = 0;    // most controls at once that a script cannot name (left out)
};

/// Plays `events` random input events with the scene, seed, frame rate and sign-in of `options`
/// (its script-related fields are not used) through RunSimulation, so the replay written to
/// `replay` (a simulate script, when not null) gives the same run, trace for trace (the trace
/// goes to `trace` when not null). Deterministic for a seed.
MonkeyResult RunMonkey(const SimulationOptions& options, int64_t events, std::ostream* replay,
                       const std::function<void(engine::Engine&)>& registerScenes, std::ostream* trace = nullptr);

/// The command: runs the monkey and reports on `out`: a summary, or the violation with the seed,
/// the frame and the replay script (written to `replayPath` instead when it is not empty).
/// Returns 0 when every rule held, 1 at a violation, 2 when the replay file cannot be written.
int RunMonkeyCommand(const SimulationOptions& options, int64_t events, const std::string& replayPath,
                     std::ostream& out, std::ostream& err,
                     const std::function<void(engine::Engine&)>& registerScenes);
