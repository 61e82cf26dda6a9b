// The synthesiser's clips as sound: each is as long as it says it is, stays below full scale,
// is not silent, comes out the same every time, and a loop runs on into its start without a
// click. Also the fitting of a clip to a sound device's rate and channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "audio/clips.h"

namespace {

double Rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(e / static_cast<double>(to - from)) / 32768.0 : 0.0;
}

// Every clip, once: lengths, level and loudness. (One test, since making them all takes a
// while in a debug build.)
TEST(Clips, EachIsAsLongAsItsLengthAudibleAndBelowFullScale) {
    const std::vector<std::string> names = audio::ClipNames();
    ASSERT_GT(names.size(), 100u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name made twice";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(audio::Knows(name));
        const std::vector<int16_t>& pcm = audio::Cached(name);
        EXPECT_EQ(pcm.size(), audio::ClipFrames(name));
        EXPECT_FLOAT_EQ(audio::ClipLength(name), static_cast<float>(static_cast<double>(pcm.size()) / audio::kSampleRate));
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // Headroom: the mixer adds several clips together.
        EXPECT_LE(peak, static_cast<int>(0.95 * 32767)) << "too close to full scale";
        EXPECT_GT(Rms(pcm), 0.01) << "hardly audible";
    }
}

TEST(Clips, AreTheSameOnEveryMakingAndDifferFromEachOther) {
    for (const char* name : {"fart_default", "bg_zoo", "woman_voice_04", "croc_voice_07", "toilet_noise_2"}) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> first = audio::Synthesize(name);
        EXPECT_EQ(first, audio::Synthesize(name));
        EXPECT_EQ(first, audio::Cached(name));
    }
    // Different clips of one kind are different sounds, not copies.
    EXPECT_NE(audio::Synthesize("toilet_noise_1"), audio::Synthesize("toilet_noise_3"));
    const auto man = audio::Synthesize("man_voice_01"), again = audio::Synthesize("man_voice_05");
    EXPECT_NE(std::vector<int16_t>(man.begin(), man.begin() + 1000), std::vector<int16_t>(again.begin(), again.begin() + 1000));
}

TEST(Clips, UnknownNamesHaveNoSoundAndNoLength) {
    for (const char* name : {"", "no_such_clip", "man_voice_12", "man_voice_1", "ghost_voice_00", "bg_moon"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(audio::Knows(name));
        EXPECT_EQ(audio::ClipFrames(name), 0u);
        EXPECT_LT(audio::ClipLength(name), 0);
        EXPECT_TRUE(audio::Synthesize(name).empty());
    }
}

// A loop's last sample must lead on into its first as any two neighbours do: a jump there
// would click once a loop.
TEST(Clips, LoopsJoinTheirEndToTheirStart) {
    for (const char* name : {"bg_restaurant", "bg_pools", "bg_zoo", "bg_office", "bird_flap", "fart_default", "fart_medium",
                             "fart_huge"}) {
        SCOPED_TRACE(name);
        const std::vector<int16_t>& pcm = audio::Cached(name);
        ASSERT_GT(pcm.size(), 1000u);
        std::vector<int> steps;
        for (size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int typicalLargeStep = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), std::max(typicalLargeStep, 1));
        // And the loudness carries on across the join.
        const size_t edge = audio::kSampleRate / 10;
        const double head = Rms(pcm, 0, edge), tail = Rms(pcm, pcm.size() - edge);
        EXPECT_LT(std::max(head, tail) / std::max(1e-6, std::min(head, tail)), 3.0);
    }
}

TEST(Clips, OtherClipsStartAndEndInSilence) {
    for (const char* name : {"fart_blow_out", "level_complete", "panel_thud", "supervisor_voice_00"}) {
        SCOPED_TRACE(name);
        const std::vector<int16_t>& pcm = audio::Cached(name);
        EXPECT_EQ(pcm.front(), 0);
        EXPECT_EQ(pcm.back(), 0);
    }
}

TEST(ForDevice, FillsTheFramesAtTheDeviceRateOnEveryChannel) {
    const std::vector<int16_t> mono{0, 1000, 2000, 3000};
    // Twice the rate: every other frame lies halfway between two of ours.
    const auto stereo = audio::ForDevice(mono, 2 * audio::kSampleRate, 2, 8);
    ASSERT_EQ(stereo.size(), 16u);
    const std::vector<int16_t> expected{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500, 3000, 3000, 1500, 1500};
    EXPECT_EQ(stereo, expected);
    // A longer target ends in silence; a shorter one is cut.
    const auto padded = audio::ForDevice(mono, audio::kSampleRate, 1, 6);
    EXPECT_EQ(padded, (std::vector<int16_t>{0, 1000, 2000, 3000, 0, 0}));
    EXPECT_EQ(audio::ForDevice(mono, audio::kSampleRate, 1, 2), (std::vector<int16_t>{0, 1000}));
    EXPECT_EQ(audio::ForDevice({}, 44100, 2, 3), std::vector<int16_t>(6, 0));
}

} // namespace
