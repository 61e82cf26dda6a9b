// The ultra fart, started by tapping the good food: its timeline in each level (the drain of
// the bar, the controls resting, the dimmed scene, the sounds), its score of 80 in level 1 and
// 60 elsewhere, and a tap during a push that completes the level.
#include "../scoring/play_fixture.h"

namespace {

using engine::Color;

// Taps the good food and follows the ultra fart along its timeline, measured from the moment of
// the tap. The common course is a tap, four drains of the bar, the stop at 5 s, then the score and
// the return of the controls, which in level 1 wait until 6.5 s. Checks sit about 0.05 s either
// side of a step, so a step that comes early or late fails. Later tests cover what differs by
// level, and taps that interrupt a push, where the push is scored before anything else starts.
constexpr Color kDim{0.5f, 0.5f, 0.5f, 1};
constexpr Color kNormal{1, 1, 1, 1};

// The first extra object stands for the whole scenery: its image colour shows whether the scene is
// dimmed.
Color BackgroundTint(LevelController& c) { return c.extraObjs[0]->gameObject().GetComponent<engine::Image>()->color; }

struct UltraCase {
    int level;
    double scoredAt;  // seconds after the tap
    int points;
};

class UltraFart : public ::testing::TestWithParam<UltraCase> {};

TEST_P(UltraFart, DrainsTheBarRestsTheControlsAndScoresAtTheEnd) {
    const UltraCase& k = GetParam();
    PlayFixture f(k.level);
    f.Still();
    LevelController& c = f.c();
    // Four drains of 40 take 200 down to 40, so the bar never reaches empty and each drain shows
    // in full.
    f.SetBar(200);
    f.TapGoodFood();
    const double tapped = f.now();
    EXPECT_TRUE(c.ultrafartStarted);
    EXPECT_FALSE(c.foodObj->activeSelf());
    EXPECT_FALSE(c.pushBtn->interactable);
    EXPECT_FALSE(c.holdBtn->interactable);
    EXPECT_TRUE(c.playerAnimController->GetBool("UltimateFartStart"));
    EXPECT_EQ(BackgroundTint(c), kDim);

    // Drained by 0.8 x 50 at 1.1, 2.1, 3.1 and 4.1 s; never filled.
    const struct {
        // The pair 1.05 and 1.15 brackets the first drain, and the last entry shows that no fifth
        // one comes before the end.
        double at;
        float bar;
    } drain[] = {{1.05, 200}, {1.15, 160}, {2.15, 120}, {3.15, 80}, {4.15, 40}, {4.95, 40}};
    for (const auto& d : drain) {
        f.RunUntil(tapped + d.at);
        EXPECT_FLOAT_EQ(f.bar(), d.bar) << d.at;
    }
    f.RunUntil(tapped + 4.95);
    EXPECT_EQ(c.score, 0);
    EXPECT_TRUE(c.ultrafartStarted);
    f.RunUntil(tapped + 5.05);
    EXPECT_FALSE(c.ultrafartStarted);
    EXPECT_EQ(BackgroundTint(c), kNormal);
    // Only level 1 enters this branch: the ultra fart has stopped at 5 s, but points and controls
    // are held back until 6.5 s.
    if (k.scoredAt > 5) {
        f.RunUntil(tapped + k.scoredAt - 0.05);
        EXPECT_EQ(c.score, 0) << "level 1 climbs back down first";
        EXPECT_FALSE(c.pushBtn->interactable);
        f.RunUntil(tapped + k.scoredAt + 0.05);
    }
    EXPECT_EQ(c.score, k.points);
    EXPECT_TRUE(c.pushBtn->interactable);
    EXPECT_TRUE(c.holdBtn->interactable);
    EXPECT_TRUE(c.IsInvoking("FillIncomingFartBar"));
    EXPECT_TRUE(f.engine.scheduler().IsRunning(c.moveRandomHeadCoroutine)) << "heads turn again";
    EXPECT_TRUE(c.amazingTextAnim->activeSelf());
    const std::string& praise = c.amazingTextAnim->GetComponent<engine::Image>()->sprite;
    // Any of the praise pictures will do, so the test asks only that the one shown is in the list.
    EXPECT_NE(std::find(c.ultraFartTexts.begin(), c.ultraFartTexts.end(), praise), c.ultraFartTexts.end());
    EXPECT_FALSE(c.playerAnimController->GetBool("UltimateFartStart"));
}

INSTANTIATE_TEST_SUITE_P(Levels, UltraFart,
                         ::testing::Values(UltraCase{1, 6.5, 80}, UltraCase{2, 5, 60}, UltraCase{3, 5, 60},
                                           UltraCase{4, 5, 60}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// From 100 the bar goes to 60 and 20; the third drain would give -20 and is held at 0, and the
// fourth leaves it there.
TEST(UltraFartBar, ALowBarDrainsToZeroAndNoFurther) {
    PlayFixture f(3);
    f.Still();
    f.SetBar(100);
    f.TapGoodFood();
    const double tapped = f.now();
    const float expected[] = {60, 20, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // Each sample falls 0.05 s after a drain: 1.15, 2.15, 3.15 and 4.15 s after the tap.
        f.RunUntil(tapped + 1.15 + i);
        EXPECT_FLOAT_EQ(f.bar(), expected[i]) << i;
    }
}

// Which clip the controller's sound source starts, and when.
TEST(UltraFartSound, EachLevelHasItsOwnOpening) {
    const struct {
        int level;
        bool climbAtOnce, ultraAtOnce, ultraAt1_1;
    } cases[] = {{1, true, false, true}, {2, false, true, false}, {3, false, false, true}, {4, false, false, true}};
    for (const auto& k : cases) {
        PlayFixture f(k.level);
        f.Still();
        LevelController& c = f.c();
        // Several one-shots can sound together, so the whole list is searched rather than its last
        // entry.
        auto playing = [&c](engine::AudioClip* clip) {
            for (const auto& shot : c._audio->activeOneShots())
                if (shot.clip == clip) return true;
            return false;
        };
        f.TapGoodFood();
        // A level may have no climbing clip; a null one counts as not playing, which is what
        // levels 2 to 4 expect.
        EXPECT_EQ(k.climbAtOnce, c.climbUpTableAudioClip && playing(c.climbUpTableAudioClip)) << k.level;
        EXPECT_EQ(k.ultraAtOnce, playing(c.ultraFartAudioClip)) << k.level;
        f.RunFor(1.1);
        // Level 2 starts its clip at the tap and it must still be sounding now; the others start
        // theirs at 1.1 s, together with the first drain.
        EXPECT_EQ(k.ultraAt1_1 || k.ultraAtOnce, playing(c.ultraFartAudioClip)) << k.level;
        EXPECT_TRUE(c.fartParticles->isPlaying());
    }
}

TEST(UltraFartScenery, LevelTwoLiftsTheSwimmersAndItsWavesSettleAfterTheScore) {
    PlayFixture f(2);
    f.Still();
    LevelController& c = f.c();
    f.TapGoodFood();
    const double tapped = f.now();
    // The seated figures are hidden and separate pictures stand in for them, so both sets have to
    // switch together here and switch back at the end.
    for (engine::Transform* seated : c.sittingCharacter) EXPECT_FALSE(seated->gameObject().activeSelf());
    for (engine::GameObject* picture : c.charactersUltraFartImage) EXPECT_TRUE(picture->activeSelf());
    EXPECT_FALSE(c.characters[2]->Find("WaterBlank")->gameObject().activeSelf());
    EXPECT_TRUE(c.ultraFartWaves[0]->activeSelf());
    EXPECT_FALSE(c.elementsToDisableUltraFart[0]->activeSelf());
    f.RunUntil(tapped + 5.05);
    for (engine::Transform* seated : c.sittingCharacter) EXPECT_TRUE(seated->gameObject().activeSelf());
    EXPECT_FALSE(c.ultraFartWaves[0]->activeSelf());
    EXPECT_TRUE(c.wavesOnWaterAfterUltraFart->activeSelf());
    // The waves that follow last 2.1 s from the end at 5 s, so they are still there at 7.05 s and
    // gone by 7.15 s.
    f.RunUntil(tapped + 5 + 2.05);
    EXPECT_TRUE(c.wavesOnWaterAfterUltraFart->activeSelf());
    f.RunUntil(tapped + 5 + 2.15);
    EXPECT_FALSE(c.wavesOnWaterAfterUltraFart->activeSelf());
}

TEST(UltraFartScenery, LevelFoursSupervisorIsBackOnWatchAtTheEnd) {
    PlayFixture f(4);
    f.Still();
    LevelController& c = f.c();
    f.TapGoodFood();
    EXPECT_FALSE(c.OnlookerNamed("supervisorCharacterSlider")->meter->gameObject().activeSelf());
    f.RunFor(5.05);
    EXPECT_TRUE(c.customerWatching);
    EXPECT_TRUE(c.OnlookerNamed("supervisorCharacterSlider")->meter->gameObject().activeSelf());
    // The last one-shot in the list is the newest, so this is the warning that goes with his
    // return.
    EXPECT_EQ(c._audio->activeOneShots().back().clip, c.dangerWhenSomeoneSeeYou);
    // The next watch cycle waits 4 s, not 2: the toilets stay quiet until then.
    f.RunFor(3.9);
    for (engine::AudioSource* noise : c.toiletCharsAudioSource) EXPECT_FALSE(noise->isPlaying());
    // The ultra fart ended 5 s after the tap, so the 4 s wait is over at 9 s. The earlier check
    // was at 8.95 s and this one is at 9.15 s. The index tells which toilet was picked.
    f.RunFor(0.2);
    EXPECT_TRUE(c.toiletCharsAudioSource[static_cast<size_t>(c.toiletCharIndex)]->isPlaying());
}

TEST(UltraFartTap, DuringAPushScoresThePushFirst) {
    PlayFixture f(1);
    f.Still();
    LevelController& c = f.c();
    f.Down("PushBtn");
    f.Frames(100);
    // Push is still down: the tap itself ends the push and awards its points, then starts the
    // ultra fart.
    f.TapGoodFood();
    EXPECT_EQ(c.score, 10) << "the push of 1.7 s";
    EXPECT_FALSE(c.playerFarting);
    EXPECT_TRUE(c.ultrafartStarted);
}

// A tap that ends a push whose points complete the level starts nothing more.
TEST(UltraFartTap, WhenThePushItEndsCompletesTheLevelNothingElseStarts) {
    PlayFixture f(2);
    f.Still();
    LevelController& c = f.c();
    // The push of 100 frames is worth 10, so it lands exactly on the goal of 500.
    c.score = 490;
    f.Down("PushBtn");
    f.Frames(100);
    f.TapGoodFood();
    EXPECT_EQ(c.score, 500);
    EXPECT_TRUE(c.gameOver);
    EXPECT_FALSE(c.ultrafartStarted);
    EXPECT_FALSE(c.playerAnimController->GetBool("UltimateFartStart"));
    // Eight seconds outlast a whole ultra fart, so a late award from one wrongly started would
    // show in the score.
    f.RunFor(8);
    EXPECT_EQ(c.score, 500) << "no second award";
    // Running the level-complete steps twice would leave a second listener on the button.
    EXPECT_EQ(c.levelCompletePanel->Find("ShareBtn")->GetComponent<engine::Button>()->ListenerCount(), 1)
        << "the level-complete steps ran once";
    EXPECT_FALSE(c.pushBtn->gameObject().activeSelf());
}

// The level-complete panel shows what the player scored, past the goal if the last push took him there.
TEST(LevelCompletePanel, ShowsThePlayersScore) {
    PlayFixture f(1);
    f.Still();
    LevelController& c = f.c();
    // 495 and the push's 10 make 505, so a panel that merely showed the goal of 500 would fail.
    c.score = 495;
    f.Down("PushBtn");
    f.Frames(100);
    f.TapGoodFood();
    ASSERT_TRUE(c.gameOver);
    EXPECT_GT(c.score, 500);
    EXPECT_EQ(c.levelCompletePanel->Find("ScorePanel")->Find("Text")->GetComponent<engine::Text>()->text,
              std::to_string(c.score));
}

} // namespace
