// Pause and the ways out of a level, through the pause button and the pause panel: each
// level's list of sounds, restart, back to the menu after the fade, how-to-play, share, and
// the alpha fade and URL escaping behind them.
#include "../scoring/play_fixture.h"

namespace {

using engine::AudioSource;

// One level and the sounds its pause must cover. The names are resolved against the running
// controller inside the test, since the sources exist only once the level is loaded.
struct PauseCase {
    int level;
    // Order counts: the test compares whole vectors, so the same sources in another order fail.
    std::vector<const char*> list;  // the pause list, in order
};

// Any name not matched above the last line yields the hold sound, so a new name in a case's list
// needs its own branch here. The toilet entry depends on toiletCharIndex at the moment of the
// call.
AudioSource* SourceNamed(LevelController& c, const std::string& name) {
    if (name == "birdFlapAudioSource") return c.bird.birdFlapAudioSource;
    if (name == "toiletCharsAudioSource") return c.toiletCharsAudioSource[static_cast<size_t>(c.toiletCharIndex)];
    if (name == "bgAudioSource") return c.bgAudioSource;
    if (name == "aboutToBlowAudioSource") return c.fartBar.aboutToBlowAudioSource;
    return c.fartBar.holdFartAudioSource;
}

class Pause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(Pause, FreezesTimeAndPausesTheLevelsSoundsThenResumesThem) {
    const PauseCase& k = GetParam();
    PlayFixture f(k.level);
    f.Still();
    LevelController& c = f.c();
    // Set before the names are resolved, so that SourceNamed and PauseList both pick the character
    // at index 2.
    c.toiletCharIndex = 2;
    std::vector<AudioSource*> expected;
    for (const char* name : k.list) expected.push_back(SourceNamed(c, name));
    EXPECT_EQ(c.PauseList(), expected);
    // A source that isn't playing could not show that it was paused, so each silent one is started
    // first.
    for (AudioSource* source : expected)
        if (!source->isPlaying()) source->Play();
    // It stays in the expected list though stopped, which is why both loops below skip it and its
    // silence after the resume is checked apart.
    c.fartBar.holdFartAudioSource->Stop();  // not playing when paused: stays silent after
    c.fartAudioSource->Play();      // outside the list: plays on

    f.RunFor(0.5);
    f.Click("PauseBtn");
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(c.pausePanel->activeSelf());
    for (AudioSource* source : expected) {
        if (source == c.fartBar.holdFartAudioSource) continue;
        EXPECT_TRUE(source->isPaused()) << source->gameObject().name;
    }
    EXPECT_TRUE(c.fartAudioSource->isPlaying());
    const float bgAt = c.bgAudioSource->time();
    // The wait below still ends under a pause because it goes by the unscaled clock; only scaled
    // time must stand still.
    const double scaled = f.engine.scaledTime;
    f.RunFor(2);
    EXPECT_EQ(f.engine.scaledTime, scaled) << "nothing runs on scaled time while paused";
    EXPECT_EQ(c.bgAudioSource->time(), bgAt);

    f.Click("ResumeBtn");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(c.pausePanel->activeSelf());
    for (AudioSource* source : expected) {
        if (source == c.fartBar.holdFartAudioSource) continue;
        EXPECT_TRUE(source->isPlaying()) << source->gameObject().name;
    }
    EXPECT_FALSE(c.fartBar.holdFartAudioSource->isPlaying());
    // One frame at normal speed lets the playback position move past the one noted during the
    // pause.
    f.Frames(1);
    EXPECT_GT(c.bgAudioSource->time(), bgAt) << "it carries on from where it stopped";
}

// Levels 1 and 2 share three sounds; level 3 puts the bird's flap ahead of them, and level 4 the
// flap and then the toilet character's sound.
INSTANTIATE_TEST_SUITE_P(
    Levels, Pause,
    ::testing::Values(PauseCase{1, {"bgAudioSource", "aboutToBlowAudioSource", "holdFartAudioSource"}},
                      PauseCase{2, {"bgAudioSource", "aboutToBlowAudioSource", "holdFartAudioSource"}},
                      PauseCase{3, {"birdFlapAudioSource", "bgAudioSource", "aboutToBlowAudioSource", "holdFartAudioSource"}},
                      PauseCase{4, {"birdFlapAudioSource", "toiletCharsAudioSource", "bgAudioSource",
                                    "aboutToBlowAudioSource", "holdFartAudioSource"}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(PausePanel, RestartStartsAfreshAtNormalSpeed) {
    PlayFixture f(3);
    f.Still();
    // A score other than zero, so that the zero below can only come from a fresh start. The
    // controller is fetched anew each time because the restart loads the scene again.
    f.c().score = 130;
    f.Click("PauseBtn");
    f.Click("RestartBtn");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 3);
    EXPECT_EQ(f.c().score, 0);
    EXPECT_FALSE(f.c().pausePanel->activeSelf());
}

// The presses are timed around the one-second wait. The second comes about 0.5 s in, the level is
// still loaded at about 0.97 s, and the menu is there at about 1.07 s. Had the second press begun
// the wait again, the menu would come only at about 1.5 s.
TEST(PausePanel, MenuFadesOutAndLoadsTheMenuOneSecondLaterEvenFromAPause) {
    PlayFixture f(1);
    f.Still();
    LevelController& c = f.c();
    f.Click("PauseBtn");
    f.Click("MainMenuBtn");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(c.fadeInOutAnim->TriggerCount("Start"), 1);
    EXPECT_FALSE(c.pushBtn->interactable);
    EXPECT_FALSE(c.holdBtn->interactable);
    EXPECT_FALSE(c.IsInvoking("FillIncomingFartBar"));
    f.RunFor(0.5);
    f.Click("MainMenuBtn");  // a second press during the fade
    f.RunFor(0.45);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 1);
    f.RunFor(0.1);
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 0) << "the first press's wait decides";
}

TEST(PausePanel, HowToPlayOpensItsPageAndTheGameStaysPaused) {
    PlayFixture f(2);
    f.Still();
    f.Click("PauseBtn");
    f.Click("HowToPlayBtn");
    EXPECT_TRUE(f.Obj("HowToPlayPage")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    f.Click("CloseBtn");
    EXPECT_FALSE(f.Obj("HowToPlayPage")->activeSelf());
    EXPECT_TRUE(f.c().pausePanel->activeSelf());
}

TEST(ShareFromALevel, OffersTheStoreListingOfTheGame) {
    PlayFixture f(4);
    EXPECT_TRUE(f.c().CallOperation("Share", std::nullopt));
    // Asserted rather than expected, since the next check indexes the first call.
    ASSERT_EQ(f.services.Calls().size(), 1u);
    EXPECT_EQ(f.services.Calls()[0],
              R"({"op":"share","text":"https://play.google.com/store/apps/details?id=com.sneakypuff.game"})");
}

// At 1/60 s a frame, 0.3 s is 18 frames, so each frame after the first step takes 1/18 off the
// alpha: 9 frames leave 0.5, 17 leave 1/18 and the 18th leaves 0.
TEST(FadeCanvasGroup, StartsAtOnceFallsLinearlyAndEndsExactly) {
    PlayFixture f(1);
    f.Still();
    LevelController& c = f.c();
    engine::CanvasGroup* group = c.fartBar.pressureBar;
    // Neither end of the fade, so the jump to 1 shows that the fade sets its start value itself.
    group->alpha = 0.3f;
    f.engine.QueueAction([&c, group] { c.StartCoroutine(c.FadeCanvasGroup(group, 1, 0, 0.3f)); });
    f.Frames(1);
    EXPECT_EQ(group->alpha, 1) << "the first step runs as it starts";
    f.Frames(9);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    f.Frames(8);
    EXPECT_NEAR(group->alpha, 1.0f / 18, 1e-4f);
    f.Frames(1);
    EXPECT_EQ(group->alpha, 0) << "exactly the end in the frame 0.3 s have passed";
}

TEST(MyEscapeURL, EscapesForAnAddressWithSpacesAsPercentTwenty) {
    PlayFixture f(1);
    // Letters, digits and - _ . ~ pass unchanged. The last case is one accented letter in UTF-8,
    // whose two bytes are escaped separately.
    const std::pair<const char*, const char*> cases[] = {
        {"plain-text_1.0~", "plain-text_1.0~"},
        {"a b", "a%20b"},
        {"1+1=2", "1%2B1%3D2"},
        {"https://x.y/?id=a&b", "https%3A%2F%2Fx.y%2F%3Fid%3Da%26b"},
        {"\xC3\xA9", "%C3%A9"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(f.c().MyEscapeURL(in), out) << in;
}

} // namespace
