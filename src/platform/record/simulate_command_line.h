// The options of `sneakypuff simulate`, apart from main so that they can be fuzzed: registered
// on the CLI11 subcommand, checked after parsing, and run (a script, or the random-play monkey).
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/record/simulation.h"

namespace CLI {
class App;
}

// A billion random events: hours of play, and a run that ends.
constexpr int64_t kMostMonkeyEvents = 1000000000;

// What the simulate command line says, filled in by CLI11's parse.
struct SimulateCommandLine {
    SimulationOptions options;
    std::vector<std::string> prefAssignments;  // KEY=VALUE, checked by Finish
    std::optional<double> duration;
    std::string scriptPath;                    // "-" for standard input; empty: none
    std::optional<int64_t> monkeyEvents;
    std::string replayPath;                    // the monkey's replay script
    std::string signIn = "ok";                 // ok, cancel or error
    std::string ads = "ok";                    // ok, fail-load or fail-open

    /// Registers the options on the `simulate` subcommand.
    void AddTo(CLI::App& command);
    /// After a successful parse: checks what CLI11 does not and completes `options`. Nullopt when
    /// sound; otherwise the exit status (2) after one message on `err`.
    std::optional<int> Finish(std::ostream& err);
};

/// Runs a finished command line: the monkey, or the script (standard input `in` for "-").
int RunSimulateCommand(const SimulateCommandLine& line, std::istream& in, std::ostream& out, std::ostream& err,
                       const std::function<void(engine::Engine&)>& registerScenes);
