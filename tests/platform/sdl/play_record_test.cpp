// A play in the window, with frames of uneven length, a pause and a resume, recorded as it is
// delivered and replayed headless: the replay reaches the very score and game over the window
// reported, and a record missing any one of its inputs does not.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/json_writer.h"
#include "core/scriptable.h"
#include "level/level_controller.h"
#include "platform/record/play_recorder.h"
#include "platform/record/recording_menu_services.h"
#include "platform/record/recording_services.h"
#include "platform/record/replay.h"
#include "platform/record/reported_plays.h"
#include "platform/record/simulation.h"
#include "platform/sdl/shot.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "temp_dir.h"

namespace {

// What the game reported, and the record the window held at that moment.
class Reports final : public GameServicesClient {
public:
    explicit Reports(sdl::GameWindow& game) : game(game) {}
    void ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool)> done) override {
        scores.push_back(score);
        levels.push_back(LevelOfLeaderboard(leaderboardId));
        plays.push_back(game.recorder() ? game.recorder()->CurrentPlay() : std::nullopt);
        if (done) done(true);
    }
    std::vector<int64_t> scores;
    std::vector<int> levels;
    std::vector<std::optional<PlayRecord>> plays;

private:
    sdl::GameWindow& game;
};

// From the menu: online mode, signed in, the first level; pushes, a hold, a pause and its
// resume, then a push held until the play is lost.
constexpr const char* kScript =
    "0.6 click OnlineModeBtn\n1.6 click StartBtn\n3.3 down PushBtn\n3.8 up PushBtn\n4 down HoldBtn\n"
    "4.2 key escape\n4.9 click ResumeBtn\n5 up HoldBtn\n5.2 click PushBtn\n5.5 key space\n5.9 down PushBtn\n14 end\n";

// Frames of a real display: mostly 60 a second with jitter, a stall, a burst, the first at 0.
const double kFrames[] = {0, 1.0 / 60, 0.0171, 0.0158, 1.0 / 60, 1.0 / 30, 0.0049, 0.0712, 1.0 / 60, 0.0166, 0.0169, 0.1};

struct Played {
    std::vector<int64_t> scores;
    std::vector<int> levels;
    std::vector<std::optional<PlayRecord>> plays;
    std::string lostState;  // the level's whole state after the frame the play was lost in
};

// The level's state after a frame, once the play is lost in it; empty before.
std::string LostState() {
    auto* level = dynamic_cast<LevelController*>(FindInspectable());
    if (!level || !level->gameOverRan) return {};
    JsonWriter out;
    out.BeginObject();
    level->WriteState(out);
    out.EndObject();
    return out.str();
}

Played PlayInTheWindow() {
    TempDir dir;
    std::ofstream(dir.File("script.txt")) << kScript;
    WindowOptions options;
    options.scene = 0;
    options.prefsPath = dir.File("prefs.db");
    options.scriptPath = dir.File("script.txt");
    options.seed = 11;
    options.recordPlays = true;
    options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    test_shot::UseHeadlessDrivers();
    RecordingServices services;
    RecordingMenuServices menu;  // every sign-in succeeds
    Played played;
    {
        sdl::GameWindow game;
        Reports reports(game);
        PlatformServices layered = PlatformServices::Installed();
        layered.gameServices = &reports;
        ScopedPlatformServices installed(layered);
        std::string error;
        EXPECT_EQ(game.Open(options, RegisterGameScenes, error, 320, 180), 0) << error;
        for (size_t frame = 0; !game.QuitRequested() && frame < 5000; ++frame) {
            game.Frame(kFrames[frame % std::size(kFrames)]);
            if (played.lostState.empty()) played.lostState = LostState();
        }
        EXPECT_EQ(game.ExitStatus(), 0);
        played.scores = reports.scores;
        played.levels = reports.levels;
        played.plays = reports.plays;
    }
    return played;
}

TEST(PlayRecord, AWindowsPlayReplaysToTheScoreItReportedAndAnyDroppedInputChangesIt) {
    const Played played = PlayInTheWindow();
    ASSERT_EQ(played.scores.size(), 1u) << "one play lost, one score reported";
    ASSERT_TRUE(played.plays[0].has_value()) << "the report found no record";
    const PlayRecord& record = *played.plays[0];
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(played.levels[0], 1);
    EXPECT_GT(played.scores[0], 0) << "the play scored";
    // Uneven frames: the record says their lengths.
    EXPECT_NE(record.script.find(" dt 0.0708333"), std::string::npos) << record.script;
    EXPECT_NE(record.script.find(" dt 0.1\n"), std::string::npos) << record.script;

    const ReplayResult replayed = Replay(record);
    ASSERT_FALSE(replayed.error) << *replayed.error << "\n" << record.script;
    EXPECT_TRUE(replayed.gameOver) << record.script;
    EXPECT_EQ(replayed.score, played.scores[0]) << record.script;
    EXPECT_EQ(RefuseScore(record, 1, static_cast<int32_t>(played.scores[0])), std::nullopt);
    // Not just the score: the whole state where the play was lost (where everyone stood, what
    // each meter held, what the random numbers chose).
    {
        SimulationOptions options = ReplayOptions(record);
        std::string replayedState;
        options.afterFrame = [&replayedState](engine::Engine&) { return (replayedState = LostState()).empty(); };
        std::istringstream in(record.script);
        std::ostringstream out, err;
        EXPECT_EQ(RunSimulation(options, &in, out, err, RegisterGameScenes), 0) << err.str();
        ASSERT_FALSE(played.lostState.empty());
        EXPECT_EQ(replayedState, played.lostState);
    }

    // Each input line left out: the state differs where it was (a dump after every input line
    // of the record, the left-out one's included).
    std::istringstream lines(record.script);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    auto isInput = [](const std::string& line) { return line.find(" dt ") == std::string::npos && !line.ends_with(" end"); };
    auto trace = [&](size_t drop) {
        std::string script;
        for (size_t i = 0; i < all.size(); ++i) {
            if (i != drop) script += all[i] + "\n";
            if (isInput(all[i])) script += all[i].substr(0, all[i].find(' ')) + " dump\n";
        }
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_EQ(RunSimulation(ReplayOptions(record), &in, out, err, RegisterGameScenes), 0) << err.str();
        return out.str();
    };
    const std::string whole = trace(all.size());
    int inputs = 0;
    for (size_t drop = 0; drop < all.size(); ++drop) {
        if (!isInput(all[drop])) continue;
        ++inputs;
        EXPECT_NE(trace(drop), whole) << "without \"" << all[drop] << "\" the play is the same";
    }
    EXPECT_EQ(inputs, 12) << record.script;
}

} // namespace
