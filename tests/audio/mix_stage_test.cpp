// The mix stage: a channel's fades leave no step at a start, a pause, a resume or a stop, and
// the limiter keeps any sum under its ceiling while a quiet sum passes through untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/mix_stage.h"

namespace {

constexpr int kRate = 22050;

// A loud square wave: the worst case for an edge, every sample at the extremes.
std::vector<int16_t> Square(size_t frames, int16_t level) {
    std::vector<int16_t> x(frames);
    for (size_t i = 0; i < frames; ++i) x[i] = (i / 25) % 2 ? level : static_cast<int16_t>(-level);
    return x;
}

int LargestStep(const std::vector<int16_t>& x) {
    int step = 0;
    for (size_t i = 1; i < x.size(); ++i) step = std::max(step, std::abs(x[i] - x[i - 1]));
    return step;
}

TEST(ChannelShape, StartPauseResumeAndStopRampInsteadOfStepping) {
    audio::ChannelShape shape;
    std::vector<int16_t> heard;
    // A steady level: every step heard comes from the shaping itself.
    auto mix = [&](size_t frames) {
        std::vector<int16_t> x(frames, 30000);
        // Buffers of 512, as the mixer hands them over.
        for (size_t at = 0; at < x.size(); at += 512)
            shape.Process(x.data() + at, std::min<size_t>(512, x.size() - at), 1, kRate, 1.0f);
        heard.insert(heard.end(), x.begin(), x.end());
    };
    shape.Start(1.0f, false);
    mix(2048);
    shape.Close();  // a pause
    mix(1024);
    EXPECT_TRUE(shape.Silent());
    EXPECT_EQ(heard.back(), 0);
    shape.Open();  // the resume
    mix(2048);
    shape.Close();  // the stop
    mix(1024);
    EXPECT_TRUE(shape.Silent());
    // A dead start or stop would jump between 0 and the full level in one sample.
    const double full = 30000 * audio::kMixHeadroom;
    const double fade = audio::kFadeSeconds * kRate;
    EXPECT_LE(LargestStep(heard), static_cast<int>(1.5 * full / fade));
    EXPECT_NEAR(heard[static_cast<size_t>(fade) + 10], full, 2) << "all there after the fade";
    EXPECT_NEAR(heard[2048 + static_cast<size_t>(fade) + 10], 0, 2) << "the pause is silent after its fade";
}

TEST(ChannelShape, AFartGivesWayWhileAVoicePlays) {
    audio::ChannelShape fart, voice;
    fart.Start(1.0f, true);
    voice.Start(1.0f, false);
    std::vector<int16_t> a = Square(kRate / 2, 20000), b = a;
    fart.Process(a.data(), a.size(), 1, kRate, audio::kDuckGain);
    voice.Process(b.data(), b.size(), 1, kRate, audio::kDuckGain);
    const auto peakOfTail = [](const std::vector<int16_t>& x) {
        int p = 0;
        for (size_t i = x.size() - 500; i < x.size(); ++i) p = std::max(p, std::abs(static_cast<int>(x[i])));
        return p;
    };
    EXPECT_NEAR(peakOfTail(a), 20000 * audio::kMixHeadroom * audio::kDuckGain, 200);
    EXPECT_NEAR(peakOfTail(b), 20000 * audio::kMixHeadroom, 200);
}

TEST(Limiter, KeepsEverySumUnderTheCeilingAndLeavesAQuietOneAlone) {
    struct Case {
        const char* name;
        float level;  // of the sum, in full scale after the makeup
        bool impulse;
    };
    for (const Case& k : {Case{"a sum far past full scale", 1.9f, false}, Case{"a single loud sample", 1.9f, true},
                          Case{"a quiet sum", 0.5f, false}}) {
        SCOPED_TRACE(k.name);
        audio::Limiter limiter(kRate, 1);
        std::vector<float> in(kRate);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = k.impulse ? (i == 5000 ? k.level : 0.1f) * audio::kMixHeadroom
                              : k.level * audio::kMixHeadroom * std::sin(static_cast<float>(i) * 0.07f);
        std::vector<float> out = in;
        for (size_t at = 0; at < out.size(); at += 512) limiter.Process(out.data() + at, std::min<size_t>(512, out.size() - at));
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, audio::kCeiling + 1e-6f);
        if (k.level * 1.0f < audio::kCeiling && !k.impulse) {
            // Delayed by the look-ahead, otherwise the same.
            const size_t lag = limiter.Latency();
            for (size_t i = lag; i < out.size(); ++i) ASSERT_NEAR(out[i], in[i - lag] / audio::kMixHeadroom, 1e-5f) << i;
        }
        if (k.impulse) {
            // Only around the loud sample is anything turned down.
            EXPECT_NEAR(out[2000], 0.1f, 1e-4f);
            EXPECT_NEAR(out[20000], 0.1f, 2e-3f);
        }
    }
}

// Busy play is brought down within the bound; sparse play and silence are never lifted; the
// gain moves over seconds, never in a step.
TEST(Leveller, BringsABusySumDownAndNeverLiftsAnything) {
    struct Case {
        const char* name;
        float level;  // of a steady tone, full scale 1
        float lowest, highest;  // the gain it may settle at
    };
    for (const Case& k : {Case{"dense", 0.7f, audio::kLevelCut, 0.52f}, Case{"sparse", 0.05f, 1.0f, 1.0f},
                          Case{"silence", 0.001f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(k.name);
        audio::Leveller leveller(kRate);
        std::vector<float> x(kRate * 8);
        for (size_t i = 0; i < x.size(); ++i) x[i] = k.level * std::sin(static_cast<float>(i) * 0.05f);
        float steepest = 0, before = 1, highest = 0;
        for (size_t at = 0; at < x.size(); at += 512) {
            leveller.Measure(x.data() + at, std::min<size_t>(512, x.size() - at));
            steepest = std::max(steepest, std::fabs(leveller.Gain() - before));
            highest = std::max(highest, leveller.Gain());
            before = leveller.Gain();
        }
        EXPECT_GE(leveller.Gain(), k.lowest);
        EXPECT_LE(leveller.Gain(), k.highest);
        EXPECT_LE(highest, 1.0f) << "never above the sound as made";
        EXPECT_LT(steepest, 0.02f) << "over a buffer, the gain hardly moves";
    }
}

// The stage as the window wires it: a place's loop and a loud fart on their channels, the
// leveller listening to the levelled ones between buffers. The fart is turned down while it
// piles up; the loop stays at its own level throughout, and after the fart too.
TEST(Leveller, NeverTouchesAPlacesLoop) {
    audio::ChannelShape loop, fart;
    loop.Start(1.0f, false, /*levelled=*/false);
    fart.Start(1.0f, true, /*levelled=*/true);
    audio::Leveller leveller(kRate);
    std::vector<float> sum(512);
    audio::LevelBus bus{sum.data(), sum.size(), 0, 1};
    std::vector<float> loopLevels, fartLevels;
    auto buffer = [&](bool fartPlays) {
        std::vector<int16_t> a(512, 4000), b = Square(512, 30000);
        loop.Process(a.data(), a.size(), 1, kRate, 1.0f, &bus);
        if (fartPlays) fart.Process(b.data(), b.size(), 1, kRate, 1.0f, &bus);
        leveller.Measure(sum.data(), sum.size());
        std::fill(sum.begin(), sum.end(), 0.0f);
        ++bus.buffer;
        bus.gain = leveller.Gain();
        loopLevels.push_back(static_cast<float>(a.back()));
        fartLevels.push_back(static_cast<float>(std::abs(b[300])));
    };
    for (int i = 0; i < 8 * kRate / 512; ++i) buffer(true);  // 8 s of a loud push
    fart.Close();
    for (int i = 0; i < 10 * kRate / 512; ++i) buffer(i < 2);  // its fade, then the loop alone
    const float own = 4000 * audio::kMixHeadroom;
    for (size_t i = 4; i < loopLevels.size(); ++i) ASSERT_NEAR(loopLevels[i], own, 1.0f) << "buffer " << i;
    EXPECT_LT(fartLevels[8 * kRate / 512 - 1], 0.8f * 30000 * audio::kMixHeadroom) << "the pile-up is brought down";
    EXPECT_GE(fartLevels[8 * kRate / 512 - 1], audio::kLevelCut * 30000 * audio::kMixHeadroom - 2);
}

// A quarter of the rate, sampled 45 degrees off its crests: every sample is at 0.71 of the
// wave's true peak. The samples alone are under the ceiling; the wave between them is not.
TEST(Limiter, WatchesThePeaksBetweenTheSamples) {
    audio::Limiter limiter(kRate, 1);
    std::vector<float> x(kRate / 2);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = audio::kMixHeadroom * std::sin(static_cast<float>(i) * 1.5707963f + 0.7853982f);
    limiter.Process(x.data(), x.size());
    float peak = 0;
    for (size_t i = x.size() / 2; i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
    EXPECT_LE(peak, audio::kCeiling * 0.7072f * 1.01f) << "the true peak, 1, is brought down to the ceiling";
}

} // namespace
