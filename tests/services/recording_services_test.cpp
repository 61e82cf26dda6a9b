// The recording platform clients as simulate uses them: a level's calls to the game services,
// the adverts and the share sheet come out as "service" lines of the trace, and nothing else
// does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/record/simulation.h"
#include "scenes/scenes.h"
#include "services/platform_services.h"

namespace {

std::vector<std::string> ServiceLines(const std::string& script, SimulationOptions options) {
    options.prefs = {{"FirstTimeLoaded", 1}, {"FirstTimeRawFoodLoaded", 1}, {"FirstTimeBirdLoaded", 1}};
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulation(options, &in, out, err, RegisterGameScenes), 0) << err.str();
    std::vector<std::string> lines;
    std::istringstream trace(out.str());
    for (std::string line; std::getline(trace, line);)
        if (line.find("\"service\"") != std::string::npos) lines.push_back(line);
    return lines;
}

TEST(RecordingServices, ALostOnlinePlayReportsItsScoreThenShowsTheAdvert) {
    SimulationOptions options;
    options.scene = 2;
    options.signedIn = true;
    // Nobody pushes: the bar blows out at 20.1 s.
    const std::vector<std::string> lines = ServiceLines("25 end\n", options);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"t":20.117,"frame":1207,"service":{"op":"reportScore","leaderboard":"CgkIAAAAAAAAEAIQAg","score":0}})");
    EXPECT_EQ(lines[1], R"({"t":20.617,"frame":1237,"service":{"op":"showInterstitial"}})");
}

TEST(RecordingServices, OfflineNothingIsReportedAndShareSendsTheListing) {
    SimulationOptions options;
    options.scene = 3;
    const std::vector<std::string> lines = ServiceLines("1 call Share\n25 end\n", options);
    ASSERT_EQ(lines.size(), 1u) << "level 3 shows no advert, and offline nothing is reported";
    EXPECT_NE(lines[0].find(R"("service":{"op":"share","text":"https://play.google.com/store/apps/details?id=)"),
              std::string::npos);
}

TEST(RecordingServices, TheClientsAreInstalledOnlyWhileASimulationRuns) {
    SimulationOptions options;
    options.duration = 0.1;
    ServiceLines("", options);
    EXPECT_EQ(PlatformServices::Installed().gameServices, nullptr);
    EXPECT_EQ(PlatformServices::Installed().advertising, nullptr);
    EXPECT_EQ(PlatformServices::Installed().shareSheet, nullptr);
}

} // namespace
