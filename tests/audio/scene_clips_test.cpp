// The scenes and the synthesiser agree: every clip a scene holds is one we make, as long in
// the scene as the sound is (so the routines that wait for a clip end with it), and each
// voice line list holds, clip by clip, the lines the detection code and the captions expect.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/clips.h"
#include "audio/voice_lines.h"
#include "engine/audio.h"
#include "engine/settings_store.h"
#include "level/level_controller.h"
#include "menu/start_menu.h"
#include "onlookers/character_caption.h"
#include "scenes/scene_harness.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

// Every clip a scene can play: those its sound sources hold and those its components keep
// for one-shots.
std::vector<const AudioClip*> ClipsOf(const Scene& scene) {
    std::vector<const AudioClip*> clips;
    auto add = [&](const AudioClip* clip) {
        if (clip) clips.push_back(clip);
    };
    std::vector<Component*> all;
    scene.CollectComponents(all);
    for (Component* c : all)
        if (auto* source = dynamic_cast<AudioSource*>(c)) add(source->clip);
    if (const LevelController* c = FirstComponent<LevelController>(scene)) {
        for (const AudioClip* clip :
             {c->defaultFartAudioClip, c->mediumFartAudio, c->hugeFartAudio, c->bird.birdClickedAudioClip,
              c->foodAppearAudioClip, c->rawFoodClickedAudioClip, c->ultraFartAudioClip, c->hundredPerCentFartAudioClip,
              c->climbUpTableAudioClip, c->levelCompleteAudioClip, c->thudAudioClip, c->dangerWhenSomeoneSeeYou})
            add(clip);
        for (const Onlooker& who : c->onlookers)
            for (const AudioClip* clip : who.clips) add(clip);
        for (const AudioClip* clip : c->waitress.clips) add(clip);
    }
    if (const StartMenu* menu = FirstComponent<StartMenu>(scene)) add(menu->pageTurnAudioClip);
    return clips;
}

class SceneSounds : public ::testing::TestWithParam<int> {};

TEST_P(SceneSounds, EveryClipIsOursAndAsLongAsItsSound) {
    SceneHarness scenes;
    const Scene& scene = scenes.Load(GetParam());
    const std::vector<const AudioClip*> clips = ClipsOf(scene);
    EXPECT_GE(clips.size(), GetParam() == 0 ? 1u : 20u);
    for (const AudioClip* clip : clips) {
        SCOPED_TRACE(clip->name);
        ASSERT_TRUE(audio::Knows(clip->name)) << "a clip the synthesiser does not make";
        EXPECT_FLOAT_EQ(clip->length, audio::ClipLength(clip->name));
        // On a 44.1 kHz device the played sound has exactly the frames the engine's length says.
        EXPECT_EQ(std::llround(static_cast<double>(clip->length) * 44100), 2 * static_cast<long long>(audio::ClipFrames(clip->name)));
    }
}

INSTANTIATE_TEST_SUITE_P(AllScenes, SceneSounds, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

TEST(SceneClips, EachPlaceHasItsOwnBackgroundLoop) {
    SceneHarness scenes;
    std::set<std::string> loops;
    for (int level = 1; level <= 4; ++level) {
        const LevelController* c = FirstComponent<LevelController>(scenes.Load(level));
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->bgAudioSource->clip, nullptr);
        EXPECT_TRUE(c->bgAudioSource->loop);
        loops.insert(c->bgAudioSource->clip->name);
    }
    EXPECT_EQ(loops.size(), 4u);
}

// Clip i of a speaker of levels 1-2 says the caption the bubble shows with it: remark line i
// for clips 0 to 5, verdict line i - 6 for clips 6 to 11.
TEST(SceneClips, VoiceLinesOfLevelsOneAndTwoSayTheirCaptions) {
    using Lines = CharacterCaption::Lines;
    struct Speaker {
        const char* field;
        const char* clips;  // the field name of an onlooker's lines
        Lines CharacterCaption::*remarks;
        Lines CharacterCaption::*verdicts;
    };
    const Speaker speakers[] = {
        {"maleSounds", "maleSounds", &CharacterCaption::blackMaleSuspicious, &CharacterCaption::blackMaleBusted},
        {"femaleSounds", "femaleSounds", &CharacterCaption::femaleSuspicious, &CharacterCaption::femaleBusted},
        {"waitressSounds", "waitressSounds", &CharacterCaption::waitressSuspicious,
         &CharacterCaption::waitressBusted},
    };
    SceneHarness scenes;
    for (int level = 1; level <= 2; ++level) {
        const Scene& scene = scenes.Load(level);
        const LevelController* c = FirstComponent<LevelController>(scene);
        const CharacterCaption* caption = FirstComponent<CharacterCaption>(scene);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(caption, nullptr);
        for (const Speaker& s : speakers) {
            const auto& clips = c->OnlookerNamed(s.clips)->clips;
            ASSERT_EQ(clips.size(), 12u) << s.field;
            for (size_t i = 0; i < clips.size(); ++i) {
                const std::string& expected = i < 6 ? (caption->*s.remarks)[i] : (caption->*s.verdicts)[i - 6];
                EXPECT_EQ(audio::FindVoiceLine(clips[i]->name).text, expected) << s.field << "[" << i << "]";
            }
        }
    }
}

// Levels 3 and 4 have no captions; their voices have exactly the lines their clip lists hold.
TEST(SceneClips, EveryVoiceLineHasItsClipAndNoClipLacksALine) {
    SceneHarness scenes;
    struct List {
        int level;
        const char* clips;  // the field name of an onlooker's lines
    };
    const List lists[] = {{1, "maleSounds"},          {1, "femaleSounds"},
                          {1, "waitressSounds"},      {3, "leftCustomerSounds"},
                          {3, "rightCustomerSounds"}, {3, "midddleCharacter1Sounds"},
                          {3, "midddleCharacter2Sounds"}, {4, "supervisorSounds"}};
    std::set<std::string> speakers;
    for (const List& l : lists) {
        const LevelController* c = FirstComponent<LevelController>(scenes.Load(l.level));
        const auto& clips = c->OnlookerNamed(l.clips)->clips;
        ASSERT_FALSE(clips.empty());
        const audio::VoiceLine first = audio::FindVoiceLine(clips.front()->name);
        ASSERT_NE(first.cast, nullptr) << clips.front()->name;
        EXPECT_EQ(clips.size(), first.cast->lines.size()) << first.cast->speaker;
        for (size_t i = 0; i < clips.size(); ++i) {
            const audio::VoiceLine line = audio::FindVoiceLine(clips[i]->name);
            EXPECT_EQ(line.cast, first.cast) << clips[i]->name << ": one speaker per list";
            EXPECT_EQ(line.index, static_cast<int>(i)) << clips[i]->name;
        }
        speakers.insert(std::string(first.cast->speaker));
    }
    // Every speaker we give a voice to speaks somewhere.
    EXPECT_EQ(speakers.size(), audio::Casts().size());
}

} // namespace
