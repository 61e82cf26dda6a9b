// The desktop's own clients on the engine, as a player meets them: the sign-in dialog, the
// leaderboard overlay, the house advert's card, the review prompt and the clipboard share with
// its toast. Each is a set of scene objects in the overlay layer, pressed like any button.
#include <gtest/gtest.h>

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "../../menu/menu_fixture.h"
#include "engine/engine.h"
#include "level/level_controller.h"
#include "platform/local/house_adverts.h"
#include "platform/local/leaderboard_store.h"
#include "platform/local/local_profile.h"
#include "platform/local/overlay.h"
#include "platform/local/review_prompt.h"
#include "platform/local/share_toast.h"
#include "scenes/scenes.h"
#include "services/ads_manager.h"

namespace {

using engine::GameObject;
using local::LocalProfile;

// The overlay's object of that name, if it is on screen (not hidden, not being destroyed).
GameObject* OnScreen(engine::Engine& engine, const char* name) {
    GameObject* object = engine.PersistentScene().FindAnywhere(name);
    // The null test comes first, so a name the scene does not know and an object that is hidden or
    // on its way out all come back as nullptr, and a test can check "gone" with one comparison.
    return object && object->activeInHierarchy() && !object->destroyPending ? object : nullptr;
}

std::string TextOf(GameObject* object, const char* child) {
    GameObject* c = object ? object->Find(child) : nullptr;
    auto* text = c ? c->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string("<none>");
}

// The menu with the local profile as its game services.
struct ProfileMenu : MenuFixture {
    // Members are destroyed in reverse order, so the two scoped installs go first, then the
    // profile, and last the store the profile was built on. Keep the store declared above the
    // profile.
    std::unique_ptr<local::LeaderboardStore> store;
    std::unique_ptr<LocalProfile> profile;
    std::optional<ScopedGameServicesSignIn> signIn;
    std::optional<ScopedPlatformServices> reports;

    explicit ProfileMenu(std::unique_ptr<local::LeaderboardStore> leaderboards) : store(std::move(leaderboards)) {
        profile = std::make_unique<LocalProfile>(*store);
        signIn.emplace(*profile);
        // Starts from the services already installed and changes only the game services, so
        // whatever else the menu fixture set up stays in force.
        PlatformServices services = PlatformServices::Installed();
        services.gameServices = profile.get();
        reports.emplace(services);
        Frames(1);
    }
    // The profile goes before the engine: what it left in the overlay holds it weakly.
    void Press(const char* name) {
        GameObject* object = OnScreen(engine, name);
        // A failed ASSERT leaves only this helper, not the test that called it; it does keep a
        // null object from being clicked.
        ASSERT_NE(object, nullptr) << name;
        Click(object);
        // The frame lets the press take effect, so callers can check the overlay straight after
        // Press returns.
        Frames(1);
    }
};

TEST(LocalProfile, SignInAsksThePlayerInADialog) {
    struct Case { const char* button; bool signedIn; const char* line; };
    const std::vector<Case> cases = {
        {LocalProfile::kSignInButton, true, "Google Play Games: signed in"},
        {LocalProfile::kCancelButton, false, "Google Play Games: sign-in failed: Canceled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each button gets a new menu and a new store, so the sign-in of the first case cannot
        // carry over into the second.
        ProfileMenu f(local::LeaderboardStore::Open(":memory:"));
        f.Click("OnlineModeBtn");
        GameObject* dialog = OnScreen(f.engine, LocalProfile::kSignInDialog);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(dialog, "Title"), "Sign in");
        // The dialog covers the book: the menu's buttons wait for the answer.
        EXPECT_FALSE(f.menu().startGameButton->interactable);
        f.Press(c.button);
        EXPECT_EQ(OnScreen(f.engine, LocalProfile::kSignInDialog), nullptr);
        // The flag is static and outlives a fixture, so it is compared with the expected value in
        // both cases, not only after a success.
        EXPECT_EQ(GooglePlayGamesManager::isConnectedToGooglePlayServices, c.signedIn);
        EXPECT_TRUE(f.log.Contains(c.line));
        EXPECT_TRUE(f.menu().startGameButton->interactable);
        EXPECT_EQ(OnScreen(f.engine, LocalProfile::kLeaderboards) != nullptr, c.signedIn)
            << "a successful sign-in opens the leaderboards";
    }
}

TEST(LocalProfile, AStoreThatCannotBeWrittenAnswersInternalError) {
    // InMemory() gives the store that cannot be written here, unlike Open(":memory:"), which the
    // other tests use when scores have to be kept.
    ProfileMenu f(local::LeaderboardStore::InMemory());
    f.Click("OnlineModeBtn");
    EXPECT_EQ(OnScreen(f.engine, LocalProfile::kSignInDialog), nullptr) << "nobody is asked";
    EXPECT_FALSE(f.log.Contains("InternalError")) << "the answer comes later, as a real sign-in's";
    // The log is checked on both sides of this single frame: the failure must be absent before it
    // and present after it.
    f.Frames(1);
    EXPECT_TRUE(f.log.Contains("Google Play Games: sign-in failed: InternalError"));
    EXPECT_FALSE(GooglePlayGamesManager::isConnectedToGooglePlayServices);
    EXPECT_TRUE(f.menu().startGameButton->interactable);
}

TEST(LocalProfile, TheLeaderboardsListEachLevelsBestScores) {
    auto store = local::LeaderboardStore::Open(":memory:");
    // Six scores go in, out of order, for a list that shows five: 40 is the lowest and must drop
    // out, leaving 900, 600, 350, 120 and 75.
    for (int64_t score : {120, 900, 40, 350, 600, 75}) store->Report(GPGSIds::leaderboard_the_zoo, score);
    store->Report(GPGSIds::leaderboard_eating_out, 10);
    ProfileMenu f(std::move(store));
    f.profile->ShowLeaderboardUI();
    GameObject* board = OnScreen(f.engine, LocalProfile::kLeaderboards);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(TextOf(board, "Level3"), "The zoo");
    EXPECT_EQ(TextOf(board, "Scores3"), "1.  900\n2.  600\n3.  350\n4.  120\n5.  75") << "five best, highest first";
    EXPECT_EQ(TextOf(board, "Scores1"), "1.  10");
    // Nothing was reported for the second level, so its column shows the placeholder text and not
    // an empty string.
    EXPECT_EQ(TextOf(board, "Scores2"), "No scores yet");
    f.Press(LocalProfile::kCloseLeaderboards);
    EXPECT_EQ(OnScreen(f.engine, LocalProfile::kLeaderboards), nullptr);
}

// A number too long for its column is cut to three figures and its size, never rounded up.
TEST(LocalProfile, TheLeaderboardsShortenANumberTooLongForItsColumn) {
    auto store = local::LeaderboardStore::Open(":memory:");
    // The values sit on both sides of the limit: 999999999 has nine characters and stays whole,
    // while 1000000000 has ten and becomes 1.00 B. Fifteen nines must give 999 T, since rounding
    // up would claim a quadrillion the player never reached.
    for (int64_t score : {INT64_MAX, int64_t{1'000'000'000}, int64_t{999'999'999}, int64_t{12'345'678'901},
                          int64_t{999'999'999'999'999}})
        store->Report(GPGSIds::leaderboard_eating_out, score);
    // The minus sign counts towards the width: -99999999 fits in nine characters, -100000000 does
    // not and becomes -100 M. INT64_MIN is included because its magnitude does not fit in an
    // int64_t, so simply negating it would overflow.
    for (int64_t score : {INT64_MIN, int64_t{-99'999'999}, int64_t{-100'000'000}, int64_t{-1'050'000'000'000}})
        store->Report(GPGSIds::leaderboard_the_pools, score);
    ProfileMenu f(std::move(store));
    f.profile->ShowLeaderboardUI();
    GameObject* board = OnScreen(f.engine, LocalProfile::kLeaderboards);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(TextOf(board, "Scores1"), "1.  9.22 Qi\n2.  999 T\n3.  12.3 B\n4.  1.00 B\n5.  999999999");
    EXPECT_EQ(TextOf(board, "Scores2"), "1.  -99999999\n2.  -100 M\n3.  -1.05 T\n4.  -9.22 Qi");
}

TEST(LocalProfile, AnOnlinePlaysScoreLandsOnTheLocalLeaderboard) {
    ProfileMenu f(local::LeaderboardStore::Open(":memory:"));
    f.Click("OnlineModeBtn");
    f.Press(LocalProfile::kSignInButton);
    // A successful sign-in has opened the leaderboards, so they are closed before the test goes on
    // through the menu.
    f.Press(LocalProfile::kCloseLeaderboards);
    // The level index counts from zero, so 1 picks the second level, which the scene check below
    // knows as Level2.
    f.ClickLevel(1);
    f.RunFor(1.1);
    f.Click("StartBtn");
    f.RunFor(1.1);
    // This has to be an ASSERT: the next lines dereference the running level's controller, so the
    // test must stop if the level was not reached.
    ASSERT_EQ(f.scene(), "Level2");
    RunningLevelController()->score = 340;
    RunningLevelController()->GameOver();
    f.Frames(1);
    // Up to five scores are asked for and exactly one must come back, which also shows that the
    // game over reported the score once.
    EXPECT_EQ(f.store->Best(GPGSIds::leaderboard_the_pools, 5), (std::vector<int64_t>{340}));
}

// ---- House adverts -------------------------------------------------------------------------

struct AdvertLevel {
    // The engine is given a bare pointer to these settings and the installed services point at the
    // house adverts, so both are declared before their users and outlive them.
    std::unique_ptr<engine::SettingsStore> settings = engine::SettingsStore::InMemory();
    engine::CaptureLogSink log;
    local::HouseAdvertising house;
    ScopedPlatformServices installed{PlatformServices{.advertising = &house}};
    engine::Engine engine;

    AdvertLevel(int level, local::HouseAdvertising::Outcome outcome) : house(outcome) {
        engine.settings = settings.get();
        // These flags are stored before LoadScene, so the level already finds them set when it
        // starts.
        settings->SetInt("FirstTimeLoaded", 1);
        settings->SetInt("FirstTimeRawFoodLoaded", 1);
        settings->SetInt("FirstTimeBirdLoaded", 1);
        RegisterGameScenes(engine);
        scenes::LeaveMenuServicesBehind(engine);
        engine.LoadScene(level);
    }
    void RunFor(double seconds) {
        // Measured in unscaled time, so the loop still ends if the level stops the time scale. The
        // small tolerance absorbs rounding in the summed steps: 0.1 seconds is six steps of 1/60,
        // not a stray seventh.
        const double end = engine.unscaledTime + seconds;
        while (engine.unscaledTime + 1e-9 < end) engine.Step(1.0 / 60.0);
    }
};

TEST(HouseAdverts, ACardPromotesTheNextLevelAndClosesWithItsButton) {
    AdvertLevel f(2, local::HouseAdvertising::Outcome::Ok);
    f.RunFor(0.8);
    EXPECT_FALSE(f.log.Contains("Interstitial ad loaded")) << "loading takes a moment";
    // The two waits bracket the load: not done 0.8 seconds into the level, done by 1.4.
    f.RunFor(0.6);
    EXPECT_TRUE(f.log.Contains("Interstitial ad loaded with response : house advert 1"));
    RunningLevelController()->GameOver();
    f.RunFor(0.6);
    GameObject* card = OnScreen(f.engine, local::HouseAdvertising::kCard);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(TextOf(card, "Title"), "Have you played The zoo?");
    // The level being played is 2, so both the title and the picture must belong to level 3.
    EXPECT_EQ(card->Find("Picture")->GetComponent<engine::Image>()->sprite, "level_picture_3");
    GameObject* close = OnScreen(f.engine, local::HouseAdvertising::kCloseButton);
    ASSERT_NE(close, nullptr);
    // The click is only queued here; the steps run by the next line deliver it.
    f.engine.QueueClick(close);
    f.RunFor(0.1);
    EXPECT_EQ(OnScreen(f.engine, local::HouseAdvertising::kCard), nullptr);
    EXPECT_TRUE(f.log.Contains("Interstitial Ad full screen content closed."));
    // Closing a card leads to the next load, and the number in its response has gone from 1 to 2.
    f.RunFor(1.2);
    EXPECT_TRUE(f.log.Contains("Interstitial ad loaded with response : house advert 2"));
}

TEST(HouseAdverts, ALoadOrAShowingCanFail) {
    struct Case { local::HouseAdvertising::Outcome outcome; const char* line; };
    const std::vector<Case> cases = {
        {local::HouseAdvertising::Outcome::FailLoad,
         "interstitial ad failed to load an ad with error : No house advert is available."},
        {local::HouseAdvertising::Outcome::FailOpen,
         "Interstitial ad failed to open full screen content with error : The house advert could not be shown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        AdvertLevel f(1, c.outcome);
        // Longer than the 1.4 seconds a good load is given above, so a FailOpen advert is ready by
        // the game over and fails at the showing, while FailLoad has already failed.
        f.RunFor(1.5);
        RunningLevelController()->GameOver();
        f.RunFor(1);
        EXPECT_TRUE(f.log.Contains(c.line));
        EXPECT_EQ(OnScreen(f.engine, local::HouseAdvertising::kCard), nullptr);
    }
}

// ---- Review prompt and share ---------------------------------------------------------------

TEST(ReviewPrompt, TheMenuAsksEnjoyingTheGameAfterACompletedLevel) {
    struct Case { const char* button; std::vector<std::string> opened; };
    const std::vector<Case> cases = {
        {local::ReviewPrompt::kRateButton, {build_settings::StoreMarketAddress()}},
        {local::ReviewPrompt::kLaterButton, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Declared before the fixture and the scoped install, so the prompt outlives both of them.
        local::ReviewPrompt prompt;
        MenuFixture f({}, /*canReviewApp=*/true);
        ScopedReviewFlow installed(prompt);
        f.Frames(3);
        GameObject* shown = OnScreen(f.engine, local::ReviewPrompt::kPrompt);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(TextOf(shown, "Title"), "Enjoying the game?");
        EXPECT_TRUE(f.menu()._playReviewInfo.has_value()) << "the launch is still running";
        f.Click(OnScreen(f.engine, c.button));
        f.Frames(2);
        EXPECT_EQ(OnScreen(f.engine, local::ReviewPrompt::kPrompt), nullptr);
        EXPECT_FALSE(f.menu()._playReviewInfo.has_value()) << "the routine ran to its end";
        // Whole lists are compared, so the rate button must open the store address exactly once
        // and the later button must open nothing.
        EXPECT_EQ(f.menuServices.urlOpener.opened, c.opened);
    }
}

TEST(ClipboardShare, TheLinkGoesToTheClipboardAndAToastSaysSo) {
    struct Case { bool copies; const char* toast; };
    for (const Case& c : {Case{true, "Link copied to the clipboard"}, Case{false, "Could not copy the link"}}) {
        SCOPED_TRACE(c.toast);
        std::vector<std::string> copied;
        // The callback takes the place of the system clipboard: it notes each text and answers
        // with the case's result, so the failure toast can be tested too.
        local::ClipboardShare share([&](const std::string& text) {
            copied.push_back(text);
            return c.copies;
        });
        MenuFixture f;
        PlatformServices services = PlatformServices::Installed();
        services.shareSheet = &share;
        ScopedPlatformServices installed(services);
        f.Frames(1);
        engine::Time::SetTimeScale(0);  // a paused game still sees the toast go
        f.Click("ShareBtn");
        // The link is handed over once in both cases; only the answer to the copy decides which
        // toast appears.
        EXPECT_EQ(copied, std::vector<std::string>{build_settings::StoreListingAddress()});
        GameObject* toast = OnScreen(f.engine, local::ClipboardShare::kToast);
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(TextOf(toast, "Text"), c.toast);
        EXPECT_FALSE(toast->GetComponent<engine::CanvasGroup>()->blocksRaycasts) << "the buttons under it still work";
        // The time scale is still 0 here, so the toast can only disappear if its lifetime runs on
        // unscaled time.
        f.RunFor(local::ClipboardShare::kToastSeconds + 0.1);
        EXPECT_EQ(OnScreen(f.engine, local::ClipboardShare::kToast), nullptr);
        // The scale is set through a static call and not on the fixture, so it is put back to 1
        // before the next case.
        engine::Time::SetTimeScale(1);
    }
}

} // namespace
