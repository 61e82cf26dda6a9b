// The recording platform clients as simulate uses them: a level's calls to the game services,
// the adverts, the share sheet and the vibrator come out as "service" lines of the trace, and
// nothing else does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/record/simulation.h"
#include "scenes/scenes.h"
#include "services/ads_manager.h"
#include "services/platform_services.h"

namespace {

std::vector<std::string> ServiceLines(const std::string& script, SimulationOptions options) {
    options.prefs.insert(options.prefs.end(),
                         {{"FirstTimeLoaded", 1}, {"FirstTimeRawFoodLoaded", 1}, {"FirstTimeBirdLoaded", 1}});
    options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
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
    // Nobody pushes: the bar blows out at 20.1 s, with a bump. Before the level starts, the
    // AdsManager the menu would have left initialises the client and loads its first advert.
    const std::vector<std::string> lines = ServiceLines("25 end\n", options);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"t":0.017,"frame":1,"service":{"op":"initialize"}})",
                         R"({"t":0.033,"frame":2,"service":{"op":"loadInterstitial","adUnitId":"ca-app-pub-0000000000000000/0000000000"}})",
                         R"({"t":20.117,"frame":1207,"service":{"op":"reportScore","leaderboard":"CgkIAAAAAAAAEAIQAg","score":0}})",
                         R"({"t":20.117,"frame":1207,"service":{"op":"vibrateWaveform","timings":[0,80,60,220],"repeat":-1}})",
                         R"({"t":20.617,"frame":1237,"service":{"op":"canShowAd","answer":true}})",
                         R"({"t":20.617,"frame":1237,"service":{"op":"showInterstitial"}})",
                     }));
}

TEST(RecordingServices, OfflineNothingIsReportedAndShareSendsTheListing) {
    SimulationOptions options;
    options.scene = 3;
    const std::vector<std::string> lines = ServiceLines("1 call Share\n25 end\n", options);
    ASSERT_EQ(lines.size(), 4u) << "level 3 shows no advert, and offline nothing is reported";
    EXPECT_NE(lines[2].find(R"("service":{"op":"share","text":"https://play.google.com/store/apps/details?id=)"),
              std::string::npos);
    EXPECT_NE(lines[3].find(R"("service":{"op":"vibrateWaveform")"), std::string::npos) << "the blow-out's bump";
}

// The game's bumps, beyond the bare vibration services: a bust, a blow-out and the ultra fart's
// start each give theirs, and none comes with the stored "Vibration" off.
TEST(RecordingServices, ABustABlowOutAndAnUltraFartEachBumpUnlessVibrationIsOff) {
    struct Case {
        const char* name;
        int scene;
        const char* script;
        const char* bump;
    };
    const Case cases[] = {
        {"busted while watched", 1, "2.9 down PushBtn\n8 end\n", R"({"op":"vibrateOneShot","milliseconds":150})"},
        {"the bar blown out", 2, "25 end\n", R"({"op":"vibrateWaveform","timings":[0,80,60,220],"repeat":-1})"},
        {"the ultra fart", 1, "11 click FoodBtn\n12 end\n",
         R"({"op":"vibrateWaveform","timings":[0,60,40,60,40,160],"amplitudes":[0,110,0,180,0,255],"repeat":-1})"},
    };
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", vibration on" : ", vibration off"));
            SimulationOptions options;
            options.scene = c.scene;
            if (!on) options.prefs = {{"Vibration", 0}};
            int bumps = 0, others = 0;
            for (const std::string& line : ServiceLines(c.script, options)) {
                if (line.find(c.bump) != std::string::npos)
                    ++bumps;
                else if (line.find("\"op\":\"vibrate") != std::string::npos)
                    ++others;
            }
            EXPECT_EQ(bumps, on ? 1 : 0);
            EXPECT_EQ(others, 0);
        }
    }
}

TEST(RecordingServices, TheClientsAreInstalledOnlyWhileASimulationRuns) {
    SimulationOptions options;
    options.duration = 0.1;
    ServiceLines("", options);
    EXPECT_EQ(PlatformServices::Installed().gameServices, nullptr);
    EXPECT_EQ(PlatformServices::Installed().advertising, nullptr);
    EXPECT_EQ(PlatformServices::Installed().shareSheet, nullptr);
    EXPECT_EQ(PlatformServices::Installed().vibrator, nullptr);
    EXPECT_FALSE(AdsManager::Instance) << "the advert's owner ends with its run";
}

} // namespace
