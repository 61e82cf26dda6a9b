// The same seed, options and script give byte-identical simulate output, in every scene of the
// game: the script is one the monkey wrote, so it presses everything it could find.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/record/monkey.h"
#include "platform/record/simulation.h"
#include "scenes/scenes.h"

namespace {

// The script with a dump after every 25th line, so that the trace shows the whole state as it goes.
std::string WithDumps(const std::string& script) {
    std::istringstream in(script);
    std::string out;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        out += line + '\n';
        if (line.empty() || line[0] == '#' || ++n % 25 != 0) continue;
        out += line.substr(0, line.find(' ')) + " dump\n";
    }
    return out;
}

std::string Simulate(const std::string& script, const SimulationOptions& options) {
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulation(options, &in, out, err, RegisterGameScenes), 0) << err.str();
    return out.str();
}

TEST(Determinism, SameSeedOptionsAndScriptGiveTheSameBytes) {
    int reseededDiffer = 0;
    for (int scene = 0; scene <= 4; ++scene) {
        SimulationOptions options;
        options.scene = scene;
        options.seed = 40 + static_cast<uint64_t>(scene);
        options.signedIn = scene % 2 == 1;
        std::ostringstream script, monkeyTrace;
        RunMonkey(options, 1500, &script, RegisterGameScenes, &monkeyTrace);
        EXPECT_EQ(Simulate(script.str(), options), monkeyTrace.str())
            << "scene " << scene << ": the replay differs from the run it replays";
        const std::string dumped = WithDumps(script.str());
        const std::string first = Simulate(dumped, options);
        const std::string second = Simulate(dumped, options);
        EXPECT_GT(first.size(), 10000u);
        EXPECT_EQ(first, second) << "scene " << scene;
        // Another seed draws other moves of the onlookers from the same script.
        SimulationOptions reseeded = options;
        reseeded.seed += 1000;
        reseededDiffer += Simulate(dumped, reseeded) != first;
    }
    EXPECT_GE(reseededDiffer, 4);
}

} // namespace
