// The same seed, options and script give byte-identical simulate output, in every scene of the
// game: the script is one the monkey wrote, so it presses everything it could find.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/record/monkey.h"
#include "platform/record/simulation.h"
#include "scenes/scenes.h"
#include "catalogue_levels.h"

namespace {

// The script with a dump before every 10th frame-time line but the first: there it lands in the
// frame of the input before it and changes nothing, so the trace shows the state as play goes.
std::string WithDumps(const std::string& script) {
    std::istringstream in(script);
    std::string out;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (line.compare(space + 1, 3, "dt ") == 0 && n++ % 10 == 9) out += line.substr(0, space) + " dump\n";
        out += line + '\n';
    }
    return out;
}

std::string WithoutDumps(const std::string& trace) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find(",\"state\":{") == std::string::npos) out += line + '\n';
    return out;
}

std::string Simulate(const std::string& script, const SimulationOptions& options, bool mayStop = false) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = RunSimulation(options, &in, out, err, RegisterGameScenes);
    if (!mayStop) {
        EXPECT_EQ(status, 0) << err.str();
    }
    return out.str();
}

TEST(Determinism, SameSeedOptionsAndScriptGiveTheSameBytes) {
    int reseededDiffer = 0;
    for (int scene : CatalogueScenes()) {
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
        EXPECT_EQ(WithoutDumps(first), monkeyTrace.str()) << "scene " << scene << ": dumps changed the play";
        const std::string second = Simulate(dumped, options);
        EXPECT_GT(first.size(), 10000u);
        EXPECT_EQ(first, second) << "scene " << scene;
        // Another seed draws other moves of the onlookers from the same script (which may then
        // name a control of a scene the play is not in).
        SimulationOptions reseeded = options;
        reseeded.seed += 1000;
        reseededDiffer += Simulate(dumped, reseeded, true) != first;
    }
    EXPECT_GE(reseededDiffer, 4);
}

} // namespace
