// Detection and busting, driven through the Push button and the frame loop: each onlooker's
// remark, face, the player's glance and caption; the non-repeating remarks of levels 3 and 4;
// each busting operation's verdict, close-in, freeze and loudspeaker; the level-2 couple.
#include <cmath>
#include <set>

#include "../onlookers/onlookers_fixture.h"
#include "engine/camera.h"
#include "onlookers/character_caption.h"

namespace {

using engine::Animator;
using engine::AudioClip;
using LC = LevelController;
using Lines = CharacterCaption::Lines;
using Clips = std::vector<AudioClip*>;

constexpr const char* kFace = "CaughtButNotSuspicious";

void Watch(LevelFixture& f, int index) {
    Calm(f);
    f.c().customerWatching = true;
    if (index >= 0) f.c().customerIndex = index;
}

// ---- Remarks ---------------------------------------------------------------------------------

struct RemarkCase {
    int level;
    int index;  // customerIndex; -1: the supervisor
    const char* clips;     // field names of the onlooker's parts
    const char* animator;
    const char* face;
    int lo, hi;  // the first remark's line lies in [lo, hi)
    const char* glance;
    const Lines CharacterCaption::*caption;  // null: no captions in this level
};

class Remark : public ::testing::TestWithParam<RemarkCase> {};

TEST_P(Remark, SeenWhilePushingTheOnlookerRemarksAndThePlayerGlancesAtHim) {
    const RemarkCase& k = GetParam();
    LevelFixture f(k.level);
    Watch(f, k.index);
    LC& c = f.c();
    Animator* onlooker = c.OnlookerNamed(k.animator)->animator;
    f.Down("PushBtn");
    const double seen = f.now() - LevelFixture::kDt;
    c.customerWatching = false;  // he looks away; the remark goes on

    ASSERT_TRUE(c.customerCheck);
    const int line = c.randomCustomerAudioIndex;
    EXPECT_GE(line, k.lo);
    EXPECT_LT(line, k.hi);
    AudioClip* clip = c.OnlookerNamed(k.clips)->clips[static_cast<size_t>(line)];
    EXPECT_EQ(OnlyOneShot(c), clip);
    EXPECT_TRUE(onlooker->GetBool(k.face));
    EXPECT_TRUE(c.playerAnimController->enabled);
    EXPECT_TRUE(c.playerAnimController->GetBool(k.glance));
    if (k.caption) {
        CharacterCaption& bubble = *c.characterCaption;
        EXPECT_EQ(bubble.currentText, (bubble.*k.caption)[static_cast<size_t>(line)]);
        EXPECT_EQ(bubble.currentCaptionState, CharacterCaption::CharacterState::Detected);
        const engine::Vector3 anchor = c.characters[k.index == 0 ? 1 : 3]->position();
        EXPECT_NEAR(bubble.transform().position().x, anchor.x, 1e-3);
        EXPECT_NEAR(bubble.transform().position().y, anchor.y - 1, 1e-3);
    } else {
        EXPECT_EQ(c.characterCaption, nullptr);
    }

    f.RunUntil(seen + 1.52);
    EXPECT_FALSE(c.playerAnimController->GetBool("LookLeft"));
    EXPECT_FALSE(c.playerAnimController->GetBool("LookRight"));
    f.RunUntil(seen + std::max(1.52, double(clip->length) - 0.03));
    if (clip->length > 1.55f) {
        EXPECT_TRUE(onlooker->GetBool(k.face)) << "the face lasts as long as the remark";
    }
    f.RunUntil(seen + clip->length + 0.03);
    EXPECT_FALSE(onlooker->GetBool(k.face));
    EXPECT_FALSE(c.customerCheck) << "the end of the remark lets a new detection start in the same push";

    c.customerWatching = true;
    f.Frames(1);
    EXPECT_TRUE(c.customerCheck);
    if (k.lo > 0) {
        EXPECT_NE(c.randomCustomerAudioIndex, line) << "levels 3-4 never repeat the last remark";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Onlookers, Remark,
    ::testing::Values(
        RemarkCase{1, 0, "maleSounds", "manAnimController", kFace, 0, 6, "LookLeft", &CharacterCaption::blackMaleSuspicious},
        RemarkCase{1, 1, "femaleSounds", "womanAnimController", kFace, 0, 6, "LookRight", &CharacterCaption::femaleSuspicious},
        RemarkCase{2, 0, "maleSounds", "manAnimController", kFace, 0, 6, "LookLeft", &CharacterCaption::blackMaleSuspicious},
        RemarkCase{2, 1, "femaleSounds", "womanAnimController", kFace, 0, 6, "LookRight", &CharacterCaption::femaleSuspicious},
        RemarkCase{3, 0, "leftCustomerSounds", "leftCustomerAnimController", kFace, 0, 1, "LookLeft", nullptr},
        RemarkCase{3, 1, "rightCustomerSounds", "rightCustomerAnimController", kFace, 1, 6, "LookRight", nullptr},
        RemarkCase{3, 2, "midddleCharacter1Sounds", "middleCharacterAnimController1", kFace, 1, 6, "LookLeft", nullptr},
        RemarkCase{3, 3, "midddleCharacter2Sounds", "middleCharacterAnimController2", kFace, 1, 6, "LookRight", nullptr},
        RemarkCase{4, -1, "supervisorSounds", "supervisorAnimController", "IsSuspicious", 1, 9, "LookLeft", nullptr}),
    [](const auto& info) {
        return "Level" + std::to_string(info.param.level) + "Onlooker" + std::to_string(info.param.index + 1);
    });

TEST(Remarks, LevelsThreeAndFourNeverRepeatTheLastRemarkAndTheGorillaAlwaysGrunts) {
    struct Case { int level, index, lo, hi; };
    for (const Case k : {Case{3, 0, 0, 1}, Case{3, 1, 0, 6}, Case{3, 2, 0, 6}, Case{3, 3, 0, 6}, Case{4, -1, 0, 9}}) {
        LevelFixture f(k.level, 5);
        Watch(f, k.index);
        LC& c = f.c();
        std::vector<int> lines;
        for (int i = 0; i < 40; ++i) {  // one frame in sight each: 40 frames stay short of a bust
            f.Down("PushBtn");
            lines.push_back(c.randomCustomerAudioIndex);
            f.Up("PushBtn");
        }
        ASSERT_FALSE(c.gameOver);
        std::set<int> seen(lines.begin(), lines.end());
        EXPECT_EQ(static_cast<int>(seen.size()), k.hi - k.lo) << "level " << k.level << " onlooker " << k.index;
        EXPECT_GE(*seen.begin(), k.lo);
        EXPECT_LT(*seen.rbegin(), k.hi);
        if (k.hi - k.lo > 1) {
            for (size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i], lines[i - 1]) << i;
        }
    }
}

TEST(Remarks, LevelsOneAndTwoDrawTheSixRemarksOfASpeakerBeforeRepeatingOne) {
    LevelFixture f(1, 9);
    Watch(f, 0);
    LC& c = f.c();
    std::set<int> firstSix;
    for (int i = 0; i < 6; ++i) {
        f.Down("PushBtn");
        firstSix.insert(c.randomCustomerAudioIndex);
        EXPECT_EQ(c.characterCaption->currentText, c.characterCaption->blackMaleSuspicious[static_cast<size_t>(c.randomCustomerAudioIndex)]);
        f.Up("PushBtn");
    }
    EXPECT_EQ(firstSix, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// ---- Verdicts --------------------------------------------------------------------------------

struct BustCase {
    int level;
    int index;
    const char* timer;     // field names of the onlooker's parts
    const char* animator;
    const char* clips;
    const char* meter;
    const char* face;
    int lo, hi;  // the verdict's clip lies in [lo, hi)
    engine::Vector2 closeIn;
    const Lines CharacterCaption::*caption;
    bool announced;
};

std::vector<Animator*> OnlookersOf(const LC& c) {
    std::vector<Animator*> all;
    for (const Onlooker& who : c.onlookers) all.push_back(who.animator);
    if (c.rules().hasWaitress) all.push_back(c.waitress.animator);
    return all;
}

class Verdict : public ::testing::TestWithParam<BustCase> {};

TEST_P(Verdict, AFullMeterEndsThePlayWithTheOnlookersVerdictAndTheCloseIn) {
    const BustCase& k = GetParam();
    LevelFixture f(k.level);
    Watch(f, k.index);
    LC& c = f.c();
    Animator* onlooker = c.OnlookerNamed(k.animator)->animator;
    c.OnlookerNamed(k.timer)->watchTimer = c.requiredHoldTime - 0.3f;  // long enough for the fart to be heard
    f.Down("PushBtn");
    RunUntilTrue(f, [&] { return c.gameOver; });
    const double busted = f.now();

    EXPECT_FALSE(onlooker->GetBool(k.face));
    EXPECT_TRUE(onlooker->GetBool("PlayerCaught"));
    const int verdict = c.customerbustedRandomAnimNo;
    EXPECT_GE(verdict, k.lo);
    EXPECT_LT(verdict, k.hi);
    AudioClip* clip = c.OnlookerNamed(k.clips)->clips[static_cast<size_t>(verdict)];
    EXPECT_EQ(OnlyOneShot(c), clip);
    EXPECT_EQ(c.audioLength, clip->length);
    EXPECT_EQ(c.OnlookerNamed(k.meter)->meter->value(), 1);
    EXPECT_FALSE(c.fartAudioSource->isPlaying());
    EXPECT_TRUE(c.playerAnimController->GetBool("LookLeft")) << "busted, he always glances left";
    EXPECT_EQ(f.log.Count("Game Over"), 1);
    if (k.caption) {
        EXPECT_EQ(c.characterCaption->currentText, (c.characterCaption->*k.caption)[static_cast<size_t>(verdict - 6)]);
        EXPECT_EQ(c.characterCaption->currentCaptionState, CharacterCaption::CharacterState::Busted);
    }

    f.RunUntil(busted + 0.12);
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 3);
    const engine::Vector3 at = c.transform().position();
    // The place moves across against the offset: the view closes in towards the onlooker.
    EXPECT_NEAR(at.x, -k.closeIn.x, 1e-4);
    EXPECT_NEAR(at.y, k.closeIn.y, 1e-4);

    f.RunUntil(busted + 1.15);
    EXPECT_FALSE(c.loudSpeakerAnim && c.loudSpeakerAnim->enabled);
    f.RunUntil(busted + 1.25);
    EXPECT_EQ(c.loudSpeakerAnim && c.loudSpeakerAnim->enabled, k.announced);
    f.RunUntil(busted + clip->length - 0.03);
    for (Animator* a : OnlookersOf(c)) EXPECT_TRUE(a->enabled);
    f.RunUntil(busted + clip->length + 0.03);
    for (Animator* a : OnlookersOf(c)) EXPECT_FALSE(a->enabled) << "frozen once the verdict is spoken";
    EXPECT_FALSE(c.loudSpeakerAnim && c.loudSpeakerAnim->enabled);
    f.RunFor(3);
    if (k.caption) {
        EXPECT_EQ(c.characterCaption->placeHolder->text, c.characterCaption->currentText) << "a verdict stays";
    }
    EXPECT_EQ(f.log.Count("Game Over"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Onlookers, Verdict,
    ::testing::Values(
        BustCase{1, 0, "pointerDownTimerLeftCharacter", "manAnimController", "maleSounds", "leftPersonSlider", kFace, 6, 12, {-2, 1.2f}, &CharacterCaption::blackMaleBusted, false},
        BustCase{1, 1, "pointerDownTimerRightCharacter", "womanAnimController", "femaleSounds", "rightPersonSlider", kFace, 6, 12, {2, 1.2f}, &CharacterCaption::femaleBusted, false},
        BustCase{2, 0, "pointerDownTimerLeftCharacter", "manAnimController", "maleSounds", "leftPersonSlider", kFace, 6, 12, {-2, -2}, &CharacterCaption::blackMaleBusted, false},
        BustCase{2, 1, "pointerDownTimerRightCharacter", "womanAnimController", "femaleSounds", "rightPersonSlider", kFace, 6, 12, {2, -2}, &CharacterCaption::femaleBusted, false},
        BustCase{3, 0, "pointerDownTimerLeftCharacter", "leftCustomerAnimController", "leftCustomerSounds", "leftCharacterSlider", kFace, 1, 2, {-3, 0}, nullptr, false},
        BustCase{3, 1, "pointerDownTimerRightCharacter", "rightCustomerAnimController", "rightCustomerSounds", "rightCharacterSlider", kFace, 6, 12, {2, 0}, nullptr, false},
        BustCase{3, 2, "pointerDownTimerMiddle1Character", "middleCharacterAnimController1", "midddleCharacter1Sounds", "middleCharacterSlider1", kFace, 6, 10, {-1.5f, 0}, nullptr, true},
        BustCase{3, 3, "pointerDownTimerMiddle2Character", "middleCharacterAnimController2", "midddleCharacter2Sounds", "middleCharacterSlider2", kFace, 6, 9, {1.5f, 0}, nullptr, true},
        BustCase{4, -1, "pointerDownTimerLeftCharacter", "supervisorAnimController", "supervisorSounds", "supervisorCharacterSlider", "IsSuspicious", 9, 18, {-1, -1}, nullptr, false}),
    [](const auto& info) {
        return "Level" + std::to_string(info.param.level) + "Onlooker" + std::to_string(info.param.index + 1);
    });

// Quarter-second frames add up exactly, so the meter meets requiredHoldTime exactly.
TEST(Verdicts, AMeterBustsInTheFrameItReachesExactlyTheRequiredTime) {
    for (int level : {1, 3, 4}) {
        LevelFixture f(level);
        Watch(f, 0);
        LC& c = f.c();
        c.OnlookerNamed("pointerDownTimerLeftCharacter")->watchTimer = c.requiredHoldTime - 0.5f;
        f.engine.QueuePointerDown(f.Obj("PushBtn"));
        f.engine.Step(0.25);
        EXPECT_FALSE(c.gameOver) << level;
        f.engine.Step(0.25);
        EXPECT_EQ(c.OnlookerNamed("pointerDownTimerLeftCharacter")->watchTimer, c.requiredHoldTime) << level;
        EXPECT_TRUE(c.gameOver) << level;
        // A frame longer than the close-in takes it to its end in one step.
        f.engine.Step(0.25);
        EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 3) << level;
    }
}

TEST(Verdicts, AVerdictShorterThanTheLoudspeakersDelayStopsItTheNextFrame) {
    LevelFixture f(3);
    Watch(f, 2);
    LC& c = f.c();
    for (AudioClip*& clip : c.OnlookerNamed("midddleCharacter1Sounds")->clips) clip = engine::AudioClip::Get("short_verdict", 1.0f);
    c.OnlookerNamed("pointerDownTimerMiddle1Character")->watchTimer = c.requiredHoldTime - 0.05f;
    f.Down("PushBtn");
    RunUntilTrue(f, [&] { return c.gameOver; });
    const double busted = f.now();
    bool everOn = false;
    while (f.now() < busted + 1.5) {
        f.Frames(1);
        if (c.loudSpeakerAnim->enabled) {
            EXPECT_FALSE(everOn) << "on for one frame only";
            everOn = true;
            EXPECT_GE(f.now(), busted + 1.2 - 1e-6);
        }
    }
    EXPECT_TRUE(everOn);
}

// ---- The level-2 couple and scenes without a caption -------------------------------------------

TEST(Glance, TheCouplesGirlTurnsWithTheWomanAndStaysTurnedIfThePlayEndsMeanwhile) {
    for (bool endsSoon : {false, true}) {
        LevelFixture f(2);
        Watch(f, 1);
        LC& c = f.c();
        engine::Image* girl = c.girlWithMan->GetComponent<engine::Image>();
        Animator* girlAnimator = c.girlWithMan->GetComponent<Animator>();
        const std::string normal = girl->sprite;
        if (endsSoon) c.OnlookerNamed("pointerDownTimerRightCharacter")->watchTimer = c.requiredHoldTime - 0.3f;
        f.Down("PushBtn");
        const double seen = f.now() - LevelFixture::kDt;
        EXPECT_EQ(girl->sprite, c.coupleGirlRotateSprite);
        EXPECT_FALSE(girlAnimator->enabled);
        if (!endsSoon) f.Up("PushBtn");
        f.RunUntil(seen + 2.45);
        EXPECT_EQ(girl->sprite, c.coupleGirlRotateSprite) << endsSoon;
        f.RunUntil(seen + 2.55);
        EXPECT_EQ(c.gameOver, endsSoon);
        EXPECT_EQ(girl->sprite, endsSoon ? c.coupleGirlRotateSprite : normal);
        EXPECT_EQ(girlAnimator->enabled, !endsSoon);
    }
}

TEST(NoCaption, WithoutABubbleRemarksAndVerdictsStillPlayAndNothingFails) {
    LevelFixture f(1);
    Watch(f, 0);
    LC& c = f.c();
    const std::string before = c.characterCaption->currentText;
    CharacterCaption* bubble = c.characterCaption;
    c.characterCaption = nullptr;
    c.waitress.waitressWatching = true;  // she remarks too
    f.Down("PushBtn");
    EXPECT_TRUE(c.OnlookerNamed("manAnimController")->animator->GetBool(kFace));
    EXPECT_TRUE(c.playerAnimController->GetBool("LookLeft"));
    EXPECT_TRUE(c.waitress.waitressCheck);
    RunUntilTrue(f, [&] { return c.gameOver; });
    EXPECT_TRUE(c.OnlookerNamed("manAnimController")->animator->GetBool("PlayerCaught"));
    f.RunFor(3);
    EXPECT_EQ(bubble->currentText, before);
    EXPECT_EQ(bubble->transform().localScale.x, 0) << "the bubble never popped up";
}

} // namespace
