// The window signed in to a leaderboard service the test starts (sneakypuff-server on a free
// 127.0.0.1 port, on a fresh SQLite file): a play's score reaches the level's leaderboard,
// proven by the replay of its record; and a score reported while the service is down waits in
// the store, across a restart of the game, and reaches the leaderboard once, at the next sign-in.
#ifdef SP_SERVER_BINARY
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/online/online_store.h"
#include "platform/record/recording_services.h"
#include "platform/sdl/online_session.h"
#include "platform/sdl/shot.h"
#include "platform/sdl/threaded_http.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "services/google_play_games_manager.h"
#include "server/child_service.h"
#include "temp_dir.h"

namespace {

// Online mode (the sign-in), the first level, a play lost after a few pushes.
constexpr const char* kPlay =
    "0.6 click OnlineModeBtn\n1.6 click StartBtn\n3.3 down PushBtn\n3.8 up PushBtn\n4 down HoldBtn\n5 up HoldBtn\n"
    "5.2 click PushBtn\n5.5 down PushBtn\n12 end\n";
// Online mode only: a sign-in, which sends what waits.
constexpr const char* kSignInOnly = "0.6 click OnlineModeBtn\n2 end\n";

// One session of the window against `address`, frames of uneven length; every request is
// answered before the next frame (the service is on this machine: a few milliseconds).
void PlayOnline(const std::string& settings, const std::string& address, const std::string& script) {
    TempDir dir;
    std::ofstream(dir.File("script.txt")) << script;
    WindowOptions options;
    options.prefsPath = settings;
    options.scriptPath = dir.File("script.txt");
    options.seed = 5;
    options.recordPlays = true;
    options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    test_shot::UseHeadlessDrivers();
    RecordingServices services;  // adverts and sharing that do nothing
    GooglePlayGamesManager::isConnectedToGooglePlayServices = false;  // as a new process starts
    sdl::GameWindow game;
    auto http = std::make_unique<sdl::ThreadedHttp>(address);
    sdl::ThreadedHttp& transport = *http;
    sdl::OnlineSession online(address, settings, std::move(http), [&game] { return game.recorder(); });
    std::string error;
    ASSERT_EQ(game.Open(options, RegisterGameScenes, error, 320, 180), 0) << error;
    const double frames[] = {1.0 / 60, 0.0172, 0.0161, 1.0 / 30, 0.0083};
    for (size_t frame = 0; !game.QuitRequested() && frame < 5000; ++frame) {
        game.Frame(frames[frame % std::size(frames)]);
        for (int wait = 0; transport.Busy() && wait < 1000; ++wait) {
            transport.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    EXPECT_EQ(game.ExitStatus(), 0);
}

nlohmann::json Board(int port, int level) {
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Get("/v1/leaderboards/" + std::to_string(level));
    EXPECT_TRUE(answer && answer->status == 200);
    return answer ? nlohmann::json::parse(answer->body) : nlohmann::json();
}

TEST(OnlineWindow, APlayInTheWindowReachesTheServicesLeaderboard) {
    TempDir dir;
    ChildService service(FreePort(), {"--database", "sqlite:" + dir.File("service.db")});
    ASSERT_TRUE(service.Ready());
    const std::string address = "http://127.0.0.1:" + std::to_string(service.port);
    PlayOnline(dir.File("prefs.db"), address, kPlay);
    const nlohmann::json board = Board(service.port, 1);
    ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
    EXPECT_EQ(board["entries"][0]["rank"], 1);
    EXPECT_GT(board["entries"][0]["score"].get<int>(), 0) << "accepted only if the replay reached it";
    EXPECT_TRUE(online::OnlineStore::Open(online::OnlineStorePathBeside(dir.File("prefs.db")))->Queued(address).empty());
}

TEST(OnlineWindow, AScoreReportedWhileTheServiceIsDownArrivesOnceAfterARestart) {
    TempDir dir;
    const std::string database = "sqlite:" + dir.File("service.db");
    const int port = FreePort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    const std::string settings = dir.File("prefs.db");
    {
        // Signed in once while the service runs: the player is known from then on.
        ChildService service(port, {"--database", database});
        ASSERT_TRUE(service.Ready());
        PlayOnline(settings, address, kSignInOnly);
    }
    // The service is down: the play's score waits in the store when the game closes.
    PlayOnline(settings, address, kPlay);
    ASSERT_EQ(online::OnlineStore::Open(online::OnlineStorePathBeside(settings))->Queued(address).size(), 1u);
    ChildService service(port, {"--database", database});
    ASSERT_TRUE(service.Ready());
    EXPECT_TRUE(Board(port, 1)["entries"].empty());
    // The next session sends it as it starts; a third sends nothing more.
    PlayOnline(settings, address, kSignInOnly);
    PlayOnline(settings, address, kSignInOnly);
    const nlohmann::json board = Board(port, 1);
    ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
    EXPECT_GT(board["entries"][0]["score"].get<int>(), 0);
    EXPECT_TRUE(online::OnlineStore::Open(online::OnlineStorePathBeside(settings))->Queued(address).empty());
}

} // namespace
#endif
