// The layout check on every scene and its key states, played headless at a phone's 20:9, at
// 16:9 and at 4:3: the boxes the renderer put on the canvas in that frame (the texts' as the
// font drew them), judged by the check's rules (view/layout.h, tested on their own in
// tests/view/layout_test.cpp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "level/game_managers.h"
#include "level/level_catalog.h"
#include "menu/start_menu.h"
#include "platform/local/leaderboard_store.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/shot.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "services/google_play_games_manager.h"
#include "temp_dir.h"
#include "view/layout.h"
#include "view/legibility.h"

namespace {

namespace fs = std::filesystem;
using view::Describe;
using view::LayoutFaults;
using view::Placed;

struct State {
    const char* name;
    int scene;
    double seconds;    // the frame checked
    const char* script;  // simulate format, may be empty
};

// Seed 1 throughout: the first food, the parrot and the bust come when these say.
const State kStates[] = {
    {"menu", 0, 1.0, ""},
    {"menu_rules", 0, 3.0, "0.8 click HowToPlayBtn\n"},  // the page turned and the fade gone
    {"restaurant_hud", 1, 1.0, ""},
    {"pools_hud", 2, 1.0, ""},
    {"zoo_hud", 3, 1.0, ""},
    {"office_hud", 4, 1.0, ""},
    {"caption", 1, 4.0, "2.9 down PushBtn\n"},
    {"close_in", 4, 2.6, "1.0 down PushBtn\n"},
    {"busted_panel", 4, 7.0, "1.0 down PushBtn\n"},
    {"verdict", 1, 4.6, "2.9 down PushBtn\n"},
    {"advert", 1, 8.0, "2.9 down PushBtn\n"},
    {"paused", 1, 2.0, "1.5 call PauseGame\n"},
    {"rules_page", 1, 2.2, "1.5 call PauseGame\n1.8 click HowToPlayBtn\n"},
    {"food_tutorial", 1, 11.0, ""},
    {"ultra_fart", 1, 13.0, "11.0 click FoodBtn\n"},
    {"level_complete", 1, 21.0,
     "1 call IncreaseScore\n1 call IncreaseScore\n1 call IncreaseScore\n1 call IncreaseScore\n1 call IncreaseScore\n"
     "1 call IncreaseScore\n1 call IncreaseScore\n1 call IncreaseScore\n1 call IncreaseScore\n11.0 click FoodBtn\n"},
    {"raw_food", 2, 11.0, ""},
    {"bubbles", 2, 1.5, "1.0 down PushBtn\n"},
    {"bird_tutorial", 3, 13.5, "3.0 down PushBtn\n3.5 up PushBtn\n6.0 down PushBtn\n8.4 up PushBtn\n"},
    {"toilets", 4, 7.0, ""},
    {"about_to_blow", 4, 12.9, ""},
    // The bust in every level: the verdict and the busting face, with the panel beside them.
    {"bust_restaurant", 1, 6.0, "2.9 down PushBtn\n"},
    {"bust_pools", 2, 3.0, "1.0 down PushBtn\n"},
    {"bust_zoo", 3, 6.0, "3.0 down PushBtn\n"},
    {"bust_office", 4, 3.0, "1.0 down PushBtn\n"},
    {"watched", 1, 3.6, ""},
    // A meter tells something or is not there: her watch over, her head still turning back;
    // the bird calming the zoo, one meter to drain; the office blown out under the supervisor's eyes.
    {"watch_over", 1, 5.5, ""},
    {"bird_calm", 3, 14.2, "3.0 down PushBtn\n3.5 up PushBtn\n6.0 down PushBtn\n8.4 up PushBtn\n13.5 click Bird\n"},
    {"blow_out", 4, 16.0, ""},
    {"pools_watched", 2, 1.0, ""},
    {"score_popup", 1, 1.3, "1 call IncreaseScore\n"},
    // A real "+30" (a push of 2.6 to 2.8 s that no one sees) rising in each place.
    {"popup_restaurant", 1, 8.0, "5.0 down PushBtn\n7.8 up PushBtn\n"},
    {"popup_pools", 2, 3.1, "0.3 down PushBtn\n2.9 up PushBtn\n"},
    {"popup_zoo", 3, 3.1, "0.3 down PushBtn\n2.9 up PushBtn\n"},
    {"popup_office", 4, 6.6, "3.8 down PushBtn\n6.4 up PushBtn\n"},
    // The waitress walking behind the man while his meter holds what he saw of a push.
    {"meter_behind", 1, 3.2, "0.3 down PushBtn\n3.0 up PushBtn\n"},
    // A head peeping over the third cubicle, its picture's top under the score's card.
    {"cubicle_under_score", 4, 8.0, "5.0 down PushBtn\n7.8 up PushBtn\n"},
};

struct Aspect {
    const char* name;
    int width, height;  // a small window of that shape: the canvas is the same, the pixels few
};
const Aspect kAspects[] = {{"20x9", 600, 270}, {"16x9", 480, 270}, {"4x3", 400, 300}};

void PrintTo(const State& state, std::ostream* out) { *out << state.name; }
void PrintTo(const Aspect& aspect, std::ostream* out) { *out << aspect.name; }

// The screen's safe area as a front end reports it: window pixels in from each edge.
struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Every text and control of the HUD (not the world's) that reaches into the safe area's insets.
std::vector<std::string> InsetFaults(const std::vector<Placed>& placed, sdl::CanvasShape canvas, const view::SafeArea& safe) {
    std::vector<std::string> faults;
    constexpr float kSlack = 1;
    for (const Placed& p : placed) {
        if (p.world || p.scenery || p.alpha < 0.25f) continue;
        if (p.kind != Placed::Kind::Text && p.kind != Placed::Kind::Control) continue;
        if (p.box.x < safe.left - kSlack || p.box.x + p.box.w > canvas.width - safe.right + kSlack ||
            p.box.y < safe.top - kSlack || p.box.y + p.box.h > canvas.height - safe.bottom + kSlack)
            faults.push_back("inside the safe area's inset: " + Describe(p));
    }
    return faults;
}

// The meters whose owners watch the player now, as the play's state says: farting would fill
// them. None once the play is over.
std::vector<const engine::GameObject*> WatchedMeters() {
    std::vector<const engine::GameObject*> watched;
    const LevelController* c = RunningLevelController();
    if (!c || c->gameOver) return watched;
    if (c->customerWatching)
        for (size_t i = 0; i < c->onlookers.size(); ++i)
            if (c->rules().watch == WatchKind::Supervisor || static_cast<int>(i) == c->customerIndex)
                watched.push_back(&c->onlookers[i].meter->gameObject());
    if (c->rules().hasWaitress && c->waitress.waitressWatching) watched.push_back(&c->waitress.meter->gameObject());
    return watched;
}

// The controls each screen is played with, or its one way on: 48 CSS pixels at least, the
// others 44 (view::Minimums).
bool MainControl(const engine::GameObject& control) {
    static const std::set<std::string> kMain = {"PushBtn", "HoldBtn", "StartBtn", "PlayAgainBtn", "NextLevel",
                                                "ResumeBtn", "FoodTutorialBtn"};
    // The last level's complete panel has Menu as its way on, where the others have Next level.
    return kMain.contains(control.name) ||
           (control.name == "MenuBtn" && control.parent() && control.parent()->name == "LevelCompletePanel");
}

// What a player sees wrong in a frame: its people, meters, bubbles and cards, and the straight
// cuts in its pictures, read back from the frame written to `shot`.
std::vector<std::string> SeenFaults(const std::vector<Placed>& placed, const fs::path& shot) {
    std::vector<std::string> faults = view::SightFaults(placed, sdl::screenCanvas);
    for (std::string& f : view::IdleMeterFaults(placed, WatchedMeters())) faults.push_back(std::move(f));
    const test_shot::Shot read(shot.string());
    if (!read.surface) return {"the frame could not be read back: " + shot.string()};
    view::FramePixels frame{read.surface->w, read.surface->h, {}};
    frame.rgba.reserve(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) frame.rgba.push_back(read.At(x, y) << 8 | 0xFF);
    for (std::string& f : view::CutFaults(placed, sdl::screenCanvas, frame)) faults.push_back(std::move(f));
    for (std::string& f : view::BareEdgeFaults(frame)) faults.push_back(std::move(f));
    for (std::string& f : view::LegibilityFaults(placed, sdl::screenCanvas, frame)) faults.push_back(std::move(f));
    return faults;
}

// Plays a state in a window of that shape and reports each fault of its frame's layout. `before`
// may fill the stores first (it is given the settings file's path); `controls`, if given, gets
// the controls the frame shows, as "parent/name"; with `insets` the window reports that safe
// area, and no HUD text or control may reach into it.
void CheckLayout(const State& state, const Aspect& aspect, const std::function<void(const std::string&)>& before = {},
                 std::vector<std::string>* controls = nullptr, const Insets* insets = nullptr) {
    test_shot::UseHeadlessDrivers();
    const TempDir temp(std::string("sp_layout_") + state.name + "_" + aspect.name);
    const fs::path& dir = temp.path;
    engine::CaptureLogSink log;
    if (before) before((dir / "prefs.db").string());
    {
        // The house advert after a bust, as the game plays it on the desktop.
        sdl::DesktopServices services(local::LeaderboardPathBeside((dir / "prefs.db").string()),
                                      local::HouseAdvertising::Outcome::Ok, false);
        WindowOptions options;
        options.scene = state.scene;
        options.prefsPath = (dir / "prefs.db").string();
        options.seed = 1;
        options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
        options.fullScreenButton = true;  // as the page sets it where the browser has full screen
        if (*state.script) {
            options.scriptPath = (dir / "script.txt").string();
            std::ofstream(options.scriptPath) << state.script;
        }
        Global::currentLevel = 0;
        GooglePlayGamesManager::isConnectedToGooglePlayServices = false;  // a sign-in of an earlier state
        sdl::GameWindow game;
        std::string error;
        ASSERT_EQ(game.Open(options, RegisterGameScenes, error, aspect.width, aspect.height), 0) << error;
        if (insets) game.SetSafeArea(insets->left, insets->right, insets->top, insets->bottom);
        game.SetSoundEnabled(false);
        game.renderer().SetRecordLayout(true);
        while (game.engine().unscaledTime + 1e-9 < state.seconds && !game.QuitRequested()) game.Frame(1.0 / 60);
        ASSERT_FALSE(game.QuitRequested()) << "the script ended before " << state.seconds << " s";
        // The frame is read back for the straight cuts in its pictures. An engineer looking at a
        // fault: SP_LAYOUT_SHOTS=folder writes each state's frame there.
        const char* shots = std::getenv("SP_LAYOUT_SHOTS");
        const fs::path shot = (shots ? fs::path(shots) : dir) / (std::string(state.name) + "_" + aspect.name + ".png");
        game.CaptureNextFrame(shot.string());
        game.Frame(1.0 / 60);
        for (const std::string& f : SeenFaults(game.renderer().Layout(), shot)) ADD_FAILURE() << f;
        const auto faults = LayoutFaults(game.renderer().Layout(), sdl::screenCanvas);
        EXPECT_GT(game.renderer().Layout().size(), 3u) << "nothing was laid out";
        for (const std::string& f : faults) ADD_FAILURE() << f;
        for (const std::string& f : view::SizeFaults(game.renderer().Layout(), game.view().Targets().All(), MainControl))
            ADD_FAILURE() << f;
        if (insets) {
            EXPECT_TRUE(view::screenSafeArea.known);
            for (const std::string& f : InsetFaults(game.renderer().Layout(), sdl::screenCanvas, view::screenSafeArea))
                ADD_FAILURE() << f;
        }
        if (controls)
            for (const Placed& p : game.renderer().Layout())
                if (p.kind == Placed::Kind::Control && p.alpha > 0.5f && p.object->parent())
                    controls->push_back(p.object->parent()->name + "/" + p.object->name);
    }
}

class LayoutCheck : public ::testing::TestWithParam<std::tuple<State, Aspect>> {};

TEST_P(LayoutCheck, NothingOverlapsAndNothingIsCutByTheEdge) {
    const auto& [state, aspect] = GetParam();
    CheckLayout(state, aspect);
}

INSTANTIATE_TEST_SUITE_P(EveryStateAndShape, LayoutCheck,
                         ::testing::Combine(::testing::ValuesIn(kStates), ::testing::ValuesIn(kAspects)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A phone's notch (the left inset of a 412 px high phone held sideways, 48 px, here in a window
// of 270 rows), and the other way round with its gesture bar: the HUD and the controls keep clear
// of the insets, and still overlap nothing.
class SafeAreaLayout : public ::testing::TestWithParam<std::tuple<State, Aspect>> {};

TEST_P(SafeAreaLayout, NoHudTextOrControlLiesInsideTheInsets) {
    const auto& [state, aspect] = GetParam();
    for (const Insets& insets : {Insets{32, 0, 0, 0}, Insets{0, 32, 0, 12}}) {
        SCOPED_TRACE("insets " + std::to_string(insets.left) + " " + std::to_string(insets.right) + " " +
                     std::to_string(insets.bottom));
        CheckLayout(state, aspect, {}, nullptr, &insets);
    }
}

const State kSafeAreaStates[] = {kStates[0], kStates[2], kStates[3], kStates[4], kStates[5], kStates[9], kStates[11]};
INSTANTIATE_TEST_SUITE_P(PhoneShapes, SafeAreaLayout,
                         ::testing::Combine(::testing::ValuesIn(kSafeAreaStates), ::testing::ValuesIn(kAspects, kAspects + 2)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Opens a scene (seed 1, silent, settings of its own in `dir`, playing `script` if given) in a
// window of that shape, recording what each frame puts where.
bool OpenRecorded(sdl::GameWindow& game, int scene, const fs::path& dir, const Aspect& aspect, const std::string& script = {}) {
    test_shot::UseHeadlessDrivers();
    WindowOptions options;
    options.scene = scene;
    options.prefsPath = (dir / "prefs.db").string();
    options.seed = 1;
    if (!script.empty()) {
        options.scriptPath = (dir / "script.txt").string();
        std::ofstream(options.scriptPath) << script;
    }
    Global::currentLevel = 0;
    std::string error;
    if (game.Open(options, RegisterGameScenes, error, aspect.width, aspect.height) != 0) {
        ADD_FAILURE() << error;
        return false;
    }
    game.SetSoundEnabled(false);
    game.renderer().SetRecordLayout(true);
    return true;
}

// The waitress at each stop of her walk, standing, with every meter of the level up and half
// full (she and the diners or swimmers watching at once): no face on another figure, no meter
// on a face or on another meter, each by its owner's head, nothing cut.
class WaitressStops : public ::testing::TestWithParam<std::tuple<int, Aspect>> {};

TEST_P(WaitressStops, EveryFigureStaysWholeAndEveryMeterClear) {
    const auto& [level, aspect] = GetParam();
    const TempDir temp("sp_layout_waitress_" + std::to_string(level) + "_" + aspect.name);
    engine::CaptureLogSink log;
    sdl::GameWindow game;
    ASSERT_TRUE(OpenRecorded(game, level, temp.path, aspect));
    while (game.engine().unscaledTime < 0.5) game.Frame(1.0 / 60);
    engine::GameObject* holder = game.engine().ActiveScene()->FindAnywhere("GameManager");
    ASSERT_NE(holder, nullptr);
    auto* c = holder->GetComponent<GameManager>();
    ASSERT_NE(c, nullptr);
    for (size_t stop = 0; stop < c->characters.size(); ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop) + " (" + c->characters[stop]->gameObject().name + ")");
        c->waitress.moveWaitress = false;
        engine::Vector3 at = c->waitress.waitressObj->localPosition;
        at.x = c->characters[stop]->localPosition.x;
        if (level == 1) at.y = c->characters[stop]->localPosition.y;  // in the pools she keeps to the poolside
        c->waitress.waitressObj->localPosition = at;
        c->waitress.waitressWatching = true;  // her meter stays up, as the frame update keeps it
        std::vector<Onlooker*> everyone{&c->waitress};
        for (Onlooker& who : c->onlookers) everyone.push_back(&who);
        for (Onlooker* who : everyone) {
            who->meter->gameObject().SetActive(true);
            who->meter->SetValue(0.5f);  // holding something, each meter tells
        }
        const char* shots = std::getenv("SP_LAYOUT_SHOTS");
        const fs::path shot = (shots ? fs::path(shots) : temp.path) /
                              ("waitress_level" + std::to_string(level) + "_stop" + std::to_string(stop) + "_" + aspect.name + ".png");
        game.CaptureNextFrame(shot.string());
        game.Frame(1.0 / 60);
        const auto& placed = game.renderer().Layout();
        std::vector<std::string> faults = view::SightFaults(placed, sdl::screenCanvas, true);
        for (std::string& f : SeenFaults(placed, shot)) faults.push_back(std::move(f));
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }
}

INSTANTIATE_TEST_SUITE_P(RestaurantAndPools, WaitressStops,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::ValuesIn(kAspects)),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// The menu's ant walks its whole path once a visit, on both faces of the page: at no step of
// it over a word or a control.
class MenuAnt : public ::testing::TestWithParam<std::tuple<bool, Aspect>> {};

TEST_P(MenuAnt, WalksClearOfEveryWordAndControl) {
    const auto& [rules, aspect] = GetParam();
    const TempDir temp(std::string("sp_layout_ant_") + (rules ? "rules_" : "menu_") + aspect.name);
    engine::CaptureLogSink log;
    sdl::GameWindow game;
    ASSERT_TRUE(OpenRecorded(game, 0, temp.path, aspect, rules ? "0.5 click HowToPlayBtn\n" : ""));
    auto* menu = game.engine().ActiveScene()->FindAnywhere("StartMenu")->GetComponent<StartMenu>();
    ASSERT_NE(menu, nullptr);
    int faulty = 0;
    bool walked = false;  // the ant reached its last waypoint
    for (int frame = 1; frame <= 60 * 40 && !walked; ++frame) {
        game.Frame(1.0 / 60);
        walked = frame > 60 && !menu->moveAnt && !menu->rotateObj && menu->waypointNumber == 0;
        if (frame % 10 != 0 && !walked) continue;
        for (const std::string& f : LayoutFaults(game.renderer().Layout(), sdl::screenCanvas))
            if (faulty < 8) ADD_FAILURE() << "at " << frame / 60.0 << " s: " << f, ++faulty;
    }
    EXPECT_TRUE(walked) << "the ant had not ended its walk in 40 s";
    const engine::Vector3 end = menu->wayPoints.back()->localPosition, at = menu->antObj->localPosition;
    EXPECT_NEAR(at.x, end.x, 0.1f);
    EXPECT_NEAR(at.y, end.y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(BothPagesEveryShape, MenuAnt, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kAspects)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "rules_" : "menu_") + std::get<1>(info.param).name;
                         });

// The leaderboards list whatever the store holds: the longest numbers it can keep, either sign,
// stay in their columns.
TEST(LayoutCheckScores, TheLeaderboardsHoldTheLongestStoredNumbers) {
    const State board{"leaderboards", 0, 1.6, "0.6 click OnlineModeBtn\n1.0 click SignInBtn\n"};
    const auto longest = [](const std::string& prefs) {
        auto store = local::LeaderboardStore::Open(local::LeaderboardPathBeside(prefs));
        for (const char* id : {GPGSIds::leaderboard_eating_out, GPGSIds::leaderboard_the_pools})
            for (int64_t score : {INT64_MAX, INT64_MAX - 1, int64_t{999'999'999'999'999'999}, int64_t{1'000'000'000},
                                  int64_t{999'999'999}})
                store->Report(id, score);
        for (int64_t score : {INT64_MIN, INT64_MIN + 1, int64_t{-999'999'999'999}, int64_t{-99'999'999}, int64_t{-1}})
            store->Report(GPGSIds::leaderboard_the_zoo, score);
    };
    for (const Aspect& aspect : kAspects) {
        SCOPED_TRACE(aspect.name);
        CheckLayout(board, aspect, longest);
    }
}

// More levels than the menu's page holds (the catalogue with extra levels, copies of the
// first under names of their own): a page of them at a time, the Levels button turning to the
// next, and nothing overlaps or is cut on either page.
class LongLevelList : public ::testing::TestWithParam<std::tuple<int, bool, Aspect>> {};

TEST_P(LongLevelList, ShowsAPageOfLevelsAtATime) {
    const auto& [count, turned, aspect] = GetParam();
    std::vector<std::unique_ptr<ExtraLevelForTest>> extras;
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int n = LevelCount() + 1; n <= count; ++n) {
        LevelEntry entry = LevelNumbered(1);
        names.push_back("Extra level " + std::to_string(n));
        entry.displayName = names.back().c_str();
        extras.push_back(std::make_unique<ExtraLevelForTest>(entry));
    }
    const State state = turned ? State{"menu_turned", 0, 2.5, "1.0 click LevelsBtn\n"} : State{"menu", 0, 1.0, ""};
    std::vector<std::string> controls, entries;
    CheckLayout(state, aspect, {}, &controls);
    for (const std::string& control : controls)
        if (control.ends_with("/Entry")) entries.push_back(control);
    // The first page holds levels 1 to 4; the next the rest.
    std::vector<std::string> expected;
    for (int n = turned ? 5 : 1; n <= std::min(count, turned ? 8 : 4); ++n)
        expected.push_back("Level" + std::to_string(n) + "/Entry");
    EXPECT_EQ(entries, expected);
    while (!extras.empty()) extras.pop_back();  // the last added goes first
}

INSTANTIATE_TEST_SUITE_P(FiveAndEightLevels, LongLevelList,
                         ::testing::Combine(::testing::Values(5, 8), ::testing::Bool(), ::testing::ValuesIn(kAspects)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "_levels_" +
                                    (std::get<1>(info.param) ? "turned" : "first") + "_" + std::get<2>(info.param).name;
                         });

} // namespace
