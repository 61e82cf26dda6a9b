// The window front end's sound plays our synthesised clips: a clip we make is heard as that
// sound, fitted to the device's rate and channels and to the engine's length of the clip,
// and only a clip we do not make falls back to a placeholder tone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/clips.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/tone.h"

namespace {

std::vector<int16_t> SamplesOf(const Mix_Chunk* chunk) {
    std::vector<int16_t> samples(chunk->alen / sizeof(int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(int16_t));
    return samples;
}

TEST(SdlSound, PlaysOurSoundOfAClipAndAPlaceholderOnlyForOthers) {
    // No asset directory: only made sounds.
    sdl::SoundOutput sound(SP_BINARY_DIR "/no-assets-here");
    ASSERT_TRUE(sound.Open());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS);

    engine::AudioClip* ours = engine::AudioClip::Get("panel_thud", audio::ClipLength("panel_thud"));
    // A scene may still hold a clip of ours at another length: the engine's length wins.
    engine::AudioClip* stretched = engine::AudioClip::Get("food_appear", 0.75f);
    engine::AudioClip* other = engine::AudioClip::Get("probe_unknown_tone", 0.25f);
    engine::Engine e;
    e.RegisterScene(0, "Speakers", [&](engine::Scene& scene) {
        for (engine::AudioClip* clip : {ours, stretched, other})
            scene.CreateObject(clip->name)->AddComponent<engine::AudioSource>()->clip = clip;
    });
    e.LoadScene(0);
    std::vector<engine::Component*> all;
    e.ActiveScene()->CollectComponents(all);
    for (engine::Component* c : all)
        if (auto* source = dynamic_cast<engine::AudioSource*>(c)) source->Play();
    sound.Sync(e);

    for (engine::AudioClip* clip : {ours, stretched, other}) {
        SCOPED_TRACE(clip->name);
        const Mix_Chunk* chunk = sound.ChunkOf(clip);
        ASSERT_NE(chunk, nullptr);
        const auto frames = static_cast<size_t>(std::llround(static_cast<double>(clip->length) * rate));
        const std::vector<int16_t> expected =
            clip == other ? sdl::PlaceholderPcm(clip->name, clip->length, rate, channels)
                          : audio::ForDevice(audio::Synthesize(clip->name), rate, channels, frames);
        EXPECT_EQ(SamplesOf(chunk), expected);
    }
    // The mixer takes the synthesiser's samples as they are (no copy at another rate).
    EXPECT_EQ(rate, audio::kSampleRate);
    EXPECT_EQ(channels, 1);
    sound.SceneChanged();
    EXPECT_EQ(sound.ChunkOf(ours), nullptr) << "a scene's sounds go with it";
}

} // namespace
