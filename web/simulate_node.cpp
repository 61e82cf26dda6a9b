// `simulate` built by the browser's compiler and C library and run under Node.js: the same
// command line as `sneakypuff simulate`, so that a record made by one build can be replayed by
// the other and their traces compared byte for byte (scripts/cross-build-replays).
#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/record/simulate_command_line.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    CLI::App app{"Sneaky Puff simulate (WebAssembly)"};
    SimulateCommandLine simulate;
    simulate.AddTo(app);
    simulate.options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, std::cout, std::cerr);
        return code == 0 ? 0 : 2;
    }
    if (auto status = simulate.Finish(std::cerr)) return *status;
    return RunSimulateCommand(simulate, std::cin, std::cout, std::cerr, RegisterGameScenes);
}
