// Tests of the main menu, driven through its buttons and the frame loop: which level it selects
// from the stored settings, the review after a completed level, the fades that hold Start and
// the page buttons, the how-to-play page, starting a level, the modes, share, review and the
// fixed leaderboard reports.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_catalog.h"
#include "core/global.h"
#include "menu/menu_fixture.h"
#include "platform/record/trace.h"
#include "services/build_settings.h"
#include "services/firebase_manager.h"

using namespace engine;

namespace {

// Which entry shows its selection frame, and which its picture: -1 none, -2 more than one.
int Lit(StartMenu& m, const std::function<bool(Transform*)>& on) {
    // The first hit stores its index and a further one turns it into -2, which then stays: with
    // entries 1 and 3 lit, found goes from -1 to 1 to -2. A test that expects one index therefore
    // also proves that no second entry is lit.
    int found = -1;
    for (int i = 0; i < static_cast<int>(m.levels.size()); ++i)
        if (on(m.levels[static_cast<size_t>(i)]->parent())) found = found == -1 ? i : -2;
    return found;
}
// The frame is the Image on the entry itself, the parent of the level's control, and it is
// switched by enabling the component rather than the object.
int Frame(StartMenu& m) {
    return Lit(m, [](Transform* entry) { return entry->gameObject().GetComponent<Image>()->enabled; });
}
// The picture is the entry's child "Img", shown by activating its object. It is read apart from
// the frame because the two change at different times when a level is tapped.
int Picture(StartMenu& m) {
    return Lit(m, [](Transform* entry) { return entry->Find("Img")->gameObject().activeSelf(); });
}

// ---- Which level is selected at start ------------------------------------------------------

TEST(StartMenuStart, SelectsTheLastPlayedLevelWithinTheCataloguesEntries) {
    // A stored level counts from 1 and the index from 0, so the expected index is the stored value
    // less one, held between 0 and last - 1: 3 gives 2, -7 gives 0 and last + 1 gives last - 1.
    // The lowest integer must be limited before the subtraction, or it would overflow.
    struct Case { const char* name; std::vector<std::pair<std::string, int>> prefs; int index; };
    const int last = LevelCount();
    const std::vector<Case> cases = {
        {"first start: nothing stored", {}, 0},
        {"level 1", {{"LastPlayedLevel", 1}}, 0},
        {"level 3, after completing level 2", {{"LastPlayedLevel", 3}}, 2},
        {"the last level, completed or not", {{"LastPlayedLevel", last}}, last - 1},
        {"0 is not a level", {{"LastPlayedLevel", 0}}, 0},
        {"negative", {{"LastPlayedLevel", -7}}, 0},
        {"past the last level", {{"LastPlayedLevel", last + 1}}, last - 1},
        {"far past it", {{"LastPlayedLevel", 2147483647}}, last - 1},
        {"the lowest integer, one step below which wraps round", {{"LastPlayedLevel", -2147483647 - 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture writes the settings before it loads the menu, so the selection made at
        // start-up already sees them; one frame is enough for it to run.
        MenuFixture f(c.prefs);
        f.Frames(1);
        StartMenu& m = f.menu();
        EXPECT_EQ(m.selectedLevelIndex, c.index);
        EXPECT_EQ(Frame(m), c.index);
        EXPECT_EQ(Picture(m), c.index);
        EXPECT_TRUE(f.log.Contains("Start Menu: selected level index " + std::to_string(c.index)));
        EXPECT_TRUE(m.canClick);
        EXPECT_EQ(f.FadeStarts(), 0);  // the start-up selection runs without a fade
        EXPECT_EQ(f.PageTurns(), 0);
        EXPECT_EQ(f.menuServices.reviewFlow.requests, 0);
        // The whole store is compared, so a key added by the menu would fail as surely as a
        // changed value. No case has more than one setting, so the order in which All() lists them
        // does not matter.
        const std::vector<std::pair<std::string, int>> stored(c.prefs.begin(), c.prefs.end());
        EXPECT_EQ(f.store->All(), stored) << "the menu never writes a setting";
    }
}

TEST(StartMenuStart, StartUpWiresStartOnceAndRemembersThePage) {
    MenuFixture f;
    f.Frames(1);
    StartMenu& m = f.menu();
    // Exactly one listener matters: with none the button would be dead, and with two each press
    // would start the level twice.
    EXPECT_EQ(m.startGameButton->ListenerCount(), 1);
    // The page shown at start-up is kept because the how-to-play page replaces this sprite, and
    // the way back needs the first one again.
    EXPECT_EQ(m.defaultWindlogSprite, m.windlogImg->sprite);
    EXPECT_EQ(m.menuAudioSource, m.gameObject().GetComponent<AudioSource>());
    EXPECT_TRUE(m.moveAnt);
    EXPECT_EQ(m.waypointNumber, 0);
    EXPECT_EQ(StartMenu::Instance.Get(), &m);
}

TEST(StartMenuStart, ASecondMenuStandsAside) {
    MenuFixture f;
    StartMenu& first = f.menu();
    GameObject* extra = f.engine.ActiveScene()->CreateObject("AnotherMenu");
    // Added before any frame has run, so neither menu has started yet, but Instance already points
    // to the first. The second must give way to it, and the single listener below shows that it
    // did not wire Start again.
    auto* second = extra->AddComponent<StartMenu>();  // no scene data at all: it must not start
    f.Frames(3);
    EXPECT_EQ(StartMenu::Instance.Get(), &first);
    EXPECT_FALSE(second->enabled);
    EXPECT_FALSE(second->started);
    EXPECT_EQ(first.startGameButton->ListenerCount(), 1);
}

// ---- The review after a completed level ----------------------------------------------------

TEST(StartMenuReview, AfterCompletingLevel2Level3IsSelectedAndOneReviewIsAskedFor) {
    MenuFixture f({{"LastPlayedLevel", 3}}, /*canReviewApp=*/true);
    f.Frames(2);
    EXPECT_EQ(f.menu().selectedLevelIndex, 2);
    // The flag is static and so outlives the menu. It has to be cleared in this visit, or the
    // reload below, which goes around the fixture's constructor, would ask for a second review.
    EXPECT_FALSE(StartMenu::canReviewApp);
    EXPECT_EQ(f.menuServices.reviewFlow.requests, 1);
    EXPECT_EQ(f.menuServices.reviewFlow.launched, (std::vector<uint64_t>{1}));
    EXPECT_FALSE(f.menu()._playReviewInfo.has_value());

    // Back to the menu without a new completion: nothing more is asked.
    f.engine.LoadScene(0);
    f.Frames(2);
    EXPECT_EQ(f.menuServices.reviewFlow.requests, 1);
    EXPECT_EQ(f.menuServices.reviewFlow.launched.size(), 1u);
}

TEST(StartMenuReview, AFailedRequestEndsSilently) {
    MenuFixture f({}, /*canReviewApp=*/true);
    // The fixture has loaded the menu but no frame has run, so the error is in place before the
    // request is made.
    f.menuServices.reviewFlow.requestError = ReviewErrorCode::ErrorRequestingFlow;
    const size_t linesBefore = f.log.lines.size();
    f.Frames(2);
    EXPECT_EQ(f.menuServices.reviewFlow.requests, 1);
    EXPECT_TRUE(f.menuServices.reviewFlow.launched.empty());
    EXPECT_FALSE(StartMenu::canReviewApp);
    // The failure shows and logs nothing: no error, no line about a review.
    ASSERT_GT(f.log.lines.size(), linesBefore);
    // The assertion above makes sure the menu has logged something, so this loop cannot pass on an
    // empty log. Searching for "eview" finds the word with a capital or a small first letter.
    for (const auto& line : f.log.lines) {
        EXPECT_NE(line.severity, Severity::Error) << line.text;
        EXPECT_EQ(line.text.find("eview"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(f.log.Contains("Start Menu: selected level index 0"));
}

// ---- Selecting a level and the fades -------------------------------------------------------

TEST(StartMenuSelect, TappingTheSelectedLevelDoesNothing) {
    // Stored level 2 selects index 1, the very entry tapped below.
    MenuFixture f({{"LastPlayedLevel", 2}});
    f.Frames(1);
    f.ClickLevel(1);
    EXPECT_EQ(f.PageTurns(), 0);
    EXPECT_EQ(f.FadeStarts(), 0);
    EXPECT_TRUE(f.menu().canClick);
}

TEST(StartMenuSelect, AnotherLevelMovesTheFrameAtOnceAndThePictureAfterTheFade) {
    MenuFixture f;
    f.Frames(1);
    f.ClickLevel(3);
    // Taken after the click's own frame, in which the fade began, so the one-second wait is
    // counted from here.
    const double tapped = f.now();
    StartMenu& m = f.menu();
    EXPECT_EQ(m.selectedLevelIndex, 3);
    EXPECT_TRUE(f.log.Contains("Start Menu: selected level index 3"));
    EXPECT_EQ(Frame(m), 3);
    EXPECT_EQ(Picture(m), 0);
    EXPECT_EQ(f.PageTurns(), 1);
    EXPECT_EQ(f.FadeStarts(), 1);
    EXPECT_FALSE(m.canClick);

    // One frame before the second is up the old picture must still show and the clicks must still
    // be held; the next RunUntil adds just that frame. The two checks together fix the length of
    // the fade to a single frame.
    f.RunUntil(tapped + 1 - f.dt);
    EXPECT_EQ(Picture(m), 0);
    EXPECT_FALSE(m.canClick);
    f.RunUntil(tapped + 1);
    EXPECT_EQ(Picture(m), 3);
    EXPECT_EQ(f.FadeStops(), 1);
    EXPECT_TRUE(m.canClick);
}

// Each fade holds Start and the page buttons; selecting a level is never held.
TEST(StartMenuSelect, FadesHoldStartAndThePageButtons) {
    // Each case starts a fade, tries a tap in the middle of it and then asks whether the tap had
    // an effect. The functions take the fixture as an argument because each case runs on a new
    // one.
    struct Case {
        const char* name;
        std::function<void(MenuFixture&)> fade;   // starts a fade
        std::function<void(MenuFixture&)> tap;    // tried while it runs
        std::function<bool(MenuFixture&)> acted;  // did the tap do anything?
    };
    auto startTap = [](MenuFixture& f) { f.Click(f.menu().startGameButton->gameObject().name); };
    // A press on Start loads its level only after one second, so an immediate look at the scene
    // would prove nothing. 1.5 s is long enough for a press that got through to show.
    auto loadsALevel = [](MenuFixture& f) {
        f.RunFor(1.5);
        return f.scene() != "Menu";
    };
    const std::vector<Case> cases = {
        {"Start during a level's fade", [](MenuFixture& f) { f.ClickLevel(2); }, startTap, loadsALevel},
        {"Start during the page turn to the rules", [](MenuFixture& f) { f.Click("HowToPlayBtn"); }, startTap,
         loadsALevel},
        {"how-to-play twice", [](MenuFixture& f) { f.Click("HowToPlayBtn"); },
         [](MenuFixture& f) { f.menu().HTPClicked(); },
         [](MenuFixture& f) { return f.PageTurns() > 1 || f.FadeStarts() > 1; }},
        {"back during a level's fade", [](MenuFixture& f) { f.ClickLevel(1); },
         [](MenuFixture& f) { f.menu().MenuBtnClicked(); },
         [](MenuFixture& f) { return f.FadeStarts() > 1 || f.log.Contains("Start Menu: load Menu"); }},
        {"how-to-play during a level's fade", [](MenuFixture& f) { f.ClickLevel(1); },
         [](MenuFixture& f) { f.Click("HowToPlayBtn"); },
         [](MenuFixture& f) {
             // A page turn that got through would have hidden this button by now, as its change
             // comes one second after the tap. An active button therefore means the tap was
             // dropped.
             f.RunFor(1.5);
             return f.menu().htpBtn->activeSelf() == false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFixture f;
        f.Frames(1);
        c.fade(f);
        // 30 frames at 60 per second are half a second, the middle of the one-second fade. The
        // assertion below confirms that clicks are held at that moment, as otherwise the tap would
        // test nothing.
        f.Frames(30);
        ASSERT_FALSE(f.menu().canClick);
        c.tap(f);
        EXPECT_FALSE(c.acted(f));
    }

    // A level can be chosen while a page change runs.
    MenuFixture f;
    f.Frames(1);
    f.Click("HowToPlayBtn");
    // Called directly while the page is turning. The index must change at once, even though
    // canClick is false.
    f.menu().SelectLevel(2);
    EXPECT_EQ(f.menu().selectedLevelIndex, 2);
}

// ---- Starting a level ----------------------------------------------------------------------

TEST(StartMenuPlay, StartLoadsTheSelectedLevelAfterTheOneSecondFade) {
    // Index, stored level and build index are tied together here: index 2 is stored as level 3 and
    // loads build index 3, the menu itself being scene 0.
    for (int index = 0; index < LevelCount(); ++index) {
        SCOPED_TRACE(index);
        MenuFixture f({{"LastPlayedLevel", index + 1}});
        f.Frames(1);
        f.Click("StartBtn");
        const double pressed = f.now();
        EXPECT_EQ(f.FadeStarts(), 1);
        f.RunUntil(pressed + 1 - f.dt);
        EXPECT_EQ(f.scene(), "Menu");
        f.RunUntil(pressed + 1);
        EXPECT_EQ(f.scene(), std::string(LevelNumbered(index + 1).sceneName));
        EXPECT_EQ(f.engine.ActiveScene()->buildIndex, index + 1);
        // Instance must read as empty once the level has replaced the menu, so no code can reach
        // the old menu through it.
        EXPECT_FALSE(StartMenu::Instance);
    }
}

TEST(StartMenuPlay, AChosenLevelStartsOnceItsFadeIsOver) {
    MenuFixture f;
    f.Frames(1);
    f.ClickLevel(1);
    f.RunFor(1);
    ASSERT_TRUE(f.menu().canClick);
    f.Click("StartBtn");
    // The presses are one frame apart, so their waits end one frame apart too. The two frames
    // after the RunFor go past the end of the second wait, and the scene must still be Level2
    // then.
    f.Click("StartBtn");  // a second press during the wait loads the same scene
    f.RunFor(1);
    EXPECT_EQ(f.scene(), "Level2");
    f.Frames(2);
    EXPECT_EQ(f.scene(), "Level2");
    EXPECT_EQ(Global::currentLevel, 2);
}

// ---- The how-to-play page ------------------------------------------------------------------

TEST(StartMenuPages, HowToPlayAndBackTurnThePageBehindAFade) {
    MenuFixture f;
    f.Frames(1);
    StartMenu& m = f.menu();
    // Copied before the click, because the page turn overwrites the sprite and the check after
    // going back needs the old value.
    const std::string menuPage = m.windlogImg->sprite;

    f.Click("HowToPlayBtn");
    EXPECT_EQ(f.PageTurns(), 1);
    EXPECT_FALSE(m.canClick);
    f.RunFor(1);
    EXPECT_TRUE(m.canClick);
    EXPECT_EQ(m.windlogImg->sprite, m.htpSprite);
    EXPECT_FALSE(m.htpBtn->activeSelf());
    EXPECT_TRUE(m.menuBtn->activeSelf());
    for (GameObject* o : m.objsToDisable) EXPECT_FALSE(o->activeSelf()) << o->name;
    EXPECT_EQ(f.FadeStarts(), 1);
    EXPECT_EQ(f.FadeStops(), 1);

    // The way back has to happen inside the running menu: m is still used afterwards, so the scene
    // may not be loaded anew. It takes one more second-long fade, which again holds the clicks
    // until it ends.
    f.Click("BackBtn");
    EXPECT_TRUE(f.log.Contains("Start Menu: load Menu"));
    EXPECT_FALSE(m.canClick);
    f.RunFor(1);
    EXPECT_TRUE(m.canClick);
    EXPECT_EQ(m.windlogImg->sprite, menuPage);
    EXPECT_TRUE(m.htpBtn->activeSelf());
    EXPECT_FALSE(m.menuBtn->activeSelf());
    for (GameObject* o : m.objsToDisable) EXPECT_TRUE(o->activeSelf()) << o->name;
    EXPECT_EQ(Picture(m), 0);  // the selected level's picture is back with the list
}

// ---- Modes, share, review and the fixed reports --------------------------------------------

TEST(StartMenuModes, StoryModeLightsItsButtonAndKeepsTheSignIn) {
    MenuFixture f;
    f.Frames(1);
    GooglePlayGamesManager::isConnectedToGooglePlayServices = true;
    // Both backgrounds are first set to the opposite of what is expected, so the test passes only
    // if the click changes both of them.
    f.menu().onlineModeBtnBG->enabled = true;
    f.menu().storyModeBtnBG->enabled = false;
    f.Click("StoryModeBtn");
    EXPECT_TRUE(f.menu().storyModeBtnBG->enabled);
    EXPECT_FALSE(f.menu().onlineModeBtnBG->enabled);
    EXPECT_TRUE(GooglePlayGamesManager::isConnectedToGooglePlayServices);
}

// True only if every button can be pressed, and also true for an empty list. That is why the
// sign-in test first asserts that the list is not empty.
bool ButtonsInteractable(StartMenu& m) {
    bool all = true;
    for (Button* b : m.buttons) all = all && b->interactable;
    return all;
}

TEST(StartMenuModes, OnlineModeHoldsTheButtonsUntilTheSignInHasAnOutcome) {
    struct Case { SignInStatus outcome; bool signedIn; const char* line; };
    const std::vector<Case> cases = {
        {SignInStatus::Canceled, false, "Google Play Games: sign-in failed: Canceled"},
        {SignInStatus::InternalError, false, "Google Play Games: sign-in failed: InternalError"},
        {SignInStatus::Success, true, "Google Play Games: signed in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MenuFixture f;
        // With answers held, the sign-in stays open until Answer is called, so the time in between
        // can be examined for as long as needed.
        f.menuServices.signIn.holdAnswers = true;
        f.Frames(1);
        StartMenu& m = f.menu();
        ASSERT_FALSE(m.buttons.empty());
        f.Click("OnlineModeBtn");
        EXPECT_FALSE(m.storyModeBtnBG->enabled);
        EXPECT_TRUE(m.onlineModeBtnBG->enabled);
        EXPECT_EQ(f.menuServices.signIn.authentications, 1);
        // Checked button by button: a false result from ButtonsInteractable would need only one of
        // them to be held.
        for (Button* b : m.buttons) EXPECT_FALSE(b->interactable) << b->gameObject().name;
        f.Click("StartBtn");  // held like the others
        // Longer than the one second a start takes, so a press that got through would have left
        // the menu scene by now.
        f.RunFor(1.5);
        EXPECT_EQ(f.scene(), "Menu");
        EXPECT_FALSE(ButtonsInteractable(m));

        // The outcome frees the buttons whether the sign-in succeeded or not; only success sets
        // the signed-in flag and opens the leaderboards. No frame runs in between, so all this has
        // to happen within the Answer call.
        ASSERT_TRUE(f.menuServices.signIn.Answer(c.outcome));
        EXPECT_TRUE(ButtonsInteractable(m));
        EXPECT_EQ(GooglePlayGamesManager::isConnectedToGooglePlayServices, c.signedIn);
        EXPECT_TRUE(f.log.Contains(c.line));
        EXPECT_EQ(f.menuServices.signIn.leaderboardDisplays, c.signedIn ? 1 : 0);
    }
}

// Online mode before the menu has started (a tap in its very first frame, or a call before it):
// the sign-in component and the client it signs in with come with start-up, so the sign-in
// waits for it, then goes ahead once, with the buttons held until its outcome.
TEST(StartMenuModes, OnlineModeBeforeStartUpSignsInOnceTheClientIsActive) {
    for (const bool tapped : {true, false}) {
        SCOPED_TRACE(tapped ? "tapped in the first frame" : "called before start");
        MenuFixture f;
        f.menuServices.signIn.holdAnswers = true;
        StartMenu& m = f.menu();
        if (tapped) {
            f.Click("OnlineModeBtn");  // the scene's first frame
        } else {
            // No frame has run yet, so the request must be remembered. The single frame below lets
            // the menu start, and that is when the sign-in goes out.
            m.OnlineModeClicked();
            EXPECT_EQ(f.menuServices.signIn.authentications, 0) << "no client to ask yet";
            f.Frames(1);
        }
        EXPECT_EQ(f.menuServices.signIn.activations, 1);
        EXPECT_EQ(f.menuServices.signIn.authentications, 1);
        EXPECT_TRUE(m.onlineModeBtnBG->enabled);
        EXPECT_FALSE(ButtonsInteractable(m));
        // Five more frames show that the remembered request is used up once sent and is not
        // repeated in each frame.
        f.Frames(5);
        EXPECT_EQ(f.menuServices.signIn.authentications, 1) << "once";
        ASSERT_TRUE(f.menuServices.signIn.Answer(SignInStatus::Canceled));
        EXPECT_TRUE(ButtonsInteractable(m));
    }
}

TEST(StartMenuModes, OnlineModeWhenSignedInOpensTheLeaderboardsAtOnce) {
    MenuFixture f;
    f.Frames(1);
    // Set after start-up and before the click, so the menu takes the path that skips the sign-in:
    // no authentication, one leaderboard display and no held buttons.
    GooglePlayGamesManager::isConnectedToGooglePlayServices = true;
    f.Click("OnlineModeBtn");
    EXPECT_EQ(f.menuServices.signIn.authentications, 0);
    EXPECT_EQ(f.menuServices.signIn.leaderboardDisplays, 1);
    EXPECT_TRUE(ButtonsInteractable(f.menu()));
}

TEST(StartMenuServices, ShareSendsTheStoreListingAndReviewOpensTheMarketPage) {
    MenuFixture f;
    std::ostringstream traced;
    TraceWriter trace(traced, f.engine);
    // The trace records service calls while this scope lives, so it is opened before the clicks.
    // Share is checked in the trace alone, while review is checked both there and in the URL
    // opener.
    ServiceTraceScope recording(trace);
    f.Frames(1);
    f.Click("ShareBtn");
    f.Click("ReviewBtn");
    const std::string id = build_settings::kApplicationIdentifier;
    // The list must hold exactly this one address, which also shows that sharing does not open a
    // page.
    EXPECT_EQ(f.menuServices.urlOpener.opened, (std::vector<std::string>{"market://details?id=" + id}));
    EXPECT_NE(traced.str().find(R"("service":{"op":"share","text":"https://play.google.com/store/apps/details?id=)" + id +
                                R"("})"),
              std::string::npos)
        << traced.str();
    EXPECT_NE(traced.str().find(R"("service":{"op":"openURL","url":"market://details?id=)" + id + R"("})"),
              std::string::npos);
}

// A game-services client whose reports go through or not, as scripted.
class ScriptedReports final : public GameServicesClient {
public:
    explicit ScriptedReports(bool success) : success(success) {}
    // Answers before it returns, so the outcome is already logged when PostScoreLevel1 or
    // PostScoreLevel2 comes back and no frame is needed. The id is copied into a string because a
    // view may not outlive the call.
    void ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool)> done) override {
        reports.emplace_back(std::string(leaderboardId), score);
        done(success);
    }
    bool success;
    std::vector<std::pair<std::string, int64_t>> reports;
};

TEST(StartMenuServices, FixedReportsGoToTheirLeaderboardsAndLogTheOutcome) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        MenuFixture f;
        ScriptedReports client(success);
        // Starts from a copy of the installed services and replaces the game client only, so the
        // fixture's other recorders stay in use. The scope is declared last and so ends first,
        // before the client it points to is destroyed.
        PlatformServices services = PlatformServices::Installed();
        services.gameServices = &client;
        ScopedPlatformServices installed(services);
        f.Frames(1);
        f.menu().PostScoreLevel1();
        f.menu().PostScoreLevel2();
        EXPECT_EQ(client.reports, (std::vector<std::pair<std::string, int64_t>>{
                                      {GPGSIds::leaderboard_eating_out, 10}, {GPGSIds::leaderboard_the_pools, 20}}));
        const std::string outcome = success ? "success" : "failed";
        EXPECT_TRUE(f.log.Contains("Psot Score level 1 " + outcome));
        EXPECT_TRUE(f.log.Contains("Psot Score level 2 " + outcome));
    }
}

// What simulate can call and read.
TEST(StartMenuInspect, OperationsByNameAndTheirArguments) {
    MenuFixture f;
    f.Frames(1);
    StartMenu& m = f.menu();
    struct Case { const char* name; std::optional<std::string> arg; bool accepted; };
    const std::vector<Case> cases = {
        {"SelectLevel", "2", true}, {"SelectLevel", std::nullopt, false}, {"SelectLevel", "4", false},
        {"SelectLevel", "-1", false}, {"SelectLevel", "1x", false},     {"HTPClicked", "1", false},
        {"NoSuchOperation", std::nullopt, false},
    };
    // Refused are a missing argument, an index outside 0 to 3, a number with text after it, an
    // argument for an operation that takes none, and an unknown name.
    for (const Case& c : cases) EXPECT_EQ(m.CallOperation(c.name, c.arg), c.accepted) << c.name << " " << c.arg.value_or("");
    // SelectLevel with 2 is the only accepted call, so an index of 2 also shows that the refused
    // ones changed nothing.
    EXPECT_EQ(m.selectedLevelIndex, 2);
    for (const char* field : {"startGameButton", "menuBtn", "htpBtn", "levels[0]", "levels[3]"})
        EXPECT_NE(m.ControlByField(field), nullptr) << field;
    EXPECT_EQ(m.ControlByField("levels[4]"), nullptr);

    JsonWriter out;
    out.BeginObject();
    // WriteState adds its keys to an object that the caller has opened and will close. Only the
    // presence of each key is checked below, not its value.
    m.WriteState(out);
    out.EndObject();
    for (const char* key : {"selectedLevelIndex", "canClick", "levelToLoad", "waypointNumber", "moveAnt", "rotateObj",
                            "antPosition", "canReviewApp", "isConnectedToGooglePlayServices"})
        EXPECT_NE(out.str().find("\"" + std::string(key) + "\":"), std::string::npos) << key;
}

} // namespace
