// The babble voices: a line's syllables are counted as it is spelt, the sound has a burst of
// voice per syllable, a line's length follows its text within the bounds the game can wait
// for, and each character sounds like himself (pitch and brightness set the voices apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audio/clips.h"
#include "audio/voice.h"
#include "audio/voice_lines.h"

namespace {

constexpr int kRate = audio::kSampleRate;

// The median speaking pitch: autocorrelation over the loud frames, taking the shortest lag
// that comes close to the best (so that a growl's every-other-period does not halve it).
double MedianPitch(const std::vector<int16_t>& s) {
    constexpr int kFrame = 512, kMinLag = kRate / 500, kMaxLag = kRate / 50;
    constexpr size_t kHop = kRate / 12;
    auto energy = [&](size_t at, int lag) {
        double e = 0;
        for (int i = 0; i < kFrame; ++i) e += static_cast<double>(s[at + lag + i]) * s[at + lag + i];
        return e;
    };
    double loudest = 0;
    for (size_t at = 0; at + kFrame + kMaxLag < s.size(); at += kHop) loudest = std::max(loudest, energy(at, 0));
    std::vector<double> pitches;
    for (size_t at = 0; at + kFrame + kMaxLag < s.size(); at += kHop) {
        const double e0 = energy(at, 0);
        if (e0 < 0.1 * loudest) continue;
        std::vector<double> r(kMaxLag + 2, 0);
        double best = 0;
        for (int lag = kMinLag; lag <= kMaxLag; ++lag) {
            double c = 0;
            for (int i = 0; i < kFrame; ++i) c += static_cast<double>(s[at + i]) * s[at + i + lag];
            r[lag] = c / std::sqrt(e0 * energy(at, lag) + 1);
            best = std::max(best, r[lag]);
        }
        if (best < 0.5) continue;  // a consonant or a pause
        for (int lag = kMinLag; lag <= kMaxLag; ++lag)
            if (r[lag] >= 0.85 * best && r[lag] >= r[lag + 1]) {
                pitches.push_back(static_cast<double>(kRate) / lag);
                break;
            }
    }
    if (pitches.empty()) return 0;
    std::sort(pitches.begin(), pitches.end());
    return pitches[pitches.size() / 2];
}

// Brightness: the RMS frequency of the spectrum, from the ratio of the slope's RMS to the
// signal's (exact for a sine; a weighted spread for a voice).
double Brightness(const std::vector<int16_t>& s) {
    double slope = 0, level = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const double d = static_cast<double>(s[i]) - s[i - 1];
        slope += d * d;
        level += static_cast<double>(s[i]) * s[i];
    }
    return kRate / (2 * 3.14159265358979) * std::sqrt(slope / level);
}

// Bursts of voice: rises of a 10 ms envelope above a third of its top, after it has sunk.
int Bursts(const std::vector<int16_t>& s) {
    constexpr size_t kWindow = kRate / 100;
    std::vector<double> env;
    for (size_t at = 0; at + kWindow <= s.size(); at += kWindow) {
        double e = 0;
        for (size_t i = 0; i < kWindow; ++i) e += std::abs(static_cast<int>(s[at + i]));
        env.push_back(e / kWindow);
    }
    const double top = *std::max_element(env.begin(), env.end());
    int n = 0;
    bool on = false;
    for (double e : env) {
        if (!on && e > 0.35 * top) {
            on = true;
            ++n;
        } else if (on && e < 0.15 * top) {
            on = false;
        }
    }
    return n;
}

struct SyllableCase {
    const char* line;
    int syllables;
};

TEST(Syllables, OnePerVowelGroupOfEachWordSilentEsLeftOut) {
    const SyllableCase cases[] = {
        {"Excuse me!", 3},
        {"Yo, dude!", 2},
        {"please leave", 2},
        {"sir, you are no longer welcomed in this establishment.", 14},
        {"Unacceptable", 5},
        {"Umm..Okay", 3},
        {"Ewwww", 1},
        {"Hmm? Was that you?", 4},       // "Hmm" has no vowel but is still said
        {"Pee-yew!", 2},
        {"That's not cool man!", 4},     // "That's" is one word
        {"Yuck! I think I am going to be sick.", 10},
        {"Seriously?!", 4},
        {"attention", 3},
        {"", 0},
        {"?!", 0},
    };
    for (const SyllableCase& k : cases) EXPECT_EQ(audio::CountSyllables(k.line), k.syllables) << k.line;
}

// One burst of voice per syllable, give or take the odd pair run together ("se-ri-ous-ly")
// or a consonant that stands out: the babble follows its line.
TEST(Voices, SayASyllableForEachOneOfTheLine) {
    int lines = 0, close = 0;
    for (const audio::Cast& cast : audio::Casts())
        for (int i = 0; i < static_cast<int>(cast.lines.size()); i += 2) {
            const int syllables = audio::CountSyllables(cast.lines[static_cast<size_t>(i)]);
            const int bursts = Bursts(audio::Cached(audio::VoiceClipName(cast.speaker, i)));
            ++lines;
            if (std::abs(bursts - syllables) <= std::max(1, syllables / 4)) ++close;
        }
    EXPECT_GE(close, lines * 8 / 10) << close << " of " << lines << " lines";
}

TEST(Voices, ALineTakesAsLongAsItsTextWithinTheBoundsOfAVoiceLine) {
    const audio::Timbre& man = audio::TimbreOf("man");
    const size_t shortest = audio::LineFrames(man, "Wow!");
    const size_t longest = audio::LineFrames(man, "sir, you are no longer welcomed in this establishment, my good man.");
    EXPECT_NEAR(static_cast<double>(shortest) / kRate, audio::kShortestLine, 0.01) << "a one-word line is drawn out";
    EXPECT_NEAR(static_cast<double>(longest) / kRate, audio::kLongestLine, 0.01) << "a long line is hurried";
    // In between, more to say takes longer, and a pause takes time.
    const size_t three = audio::LineFrames(man, "Are you there?");
    const size_t six = audio::LineFrames(man, "Are you sitting over there?");
    EXPECT_LT(shortest, three);
    EXPECT_LT(three, six);
    EXPECT_LT(six, longest);
    EXPECT_LT(audio::LineFrames(man, "Are you sitting over there"), audio::LineFrames(man, "Are you sitting, over there"));
    // The plan alone fixes the length: the voice's variations do not change it.
    EXPECT_EQ(audio::SpeakLine(man, "Are you there?", 1).size(), three);
    EXPECT_EQ(audio::SpeakLine(man, "Are you there?", 2).size(), three);
    EXPECT_NE(audio::SpeakLine(man, "Are you there?", 1), audio::SpeakLine(man, "Are you there?", 2));
}

TEST(Voices, EachCharacterSoundsLikeHimself) {
    struct Voice {
        double pitch = 0, brightness = 0;
    };
    std::map<std::string, Voice> voices;
    for (const audio::Cast& cast : audio::Casts()) {
        Voice& v = voices[std::string(cast.speaker)];
        const int n = std::min<int>(3, static_cast<int>(cast.lines.size()));
        for (int i = 0; i < n; ++i) {
            const std::vector<int16_t>& pcm = audio::Cached(audio::VoiceClipName(cast.speaker, i));
            v.pitch += MedianPitch(pcm) / n;
            v.brightness += Brightness(pcm) / n;
        }
    }
    // The man low, the woman high, the waitress between them.
    EXPECT_LT(voices["man"].pitch * 1.3, voices["waitress"].pitch);
    EXPECT_LT(voices["waitress"].pitch * 1.15, voices["woman"].pitch);
    // A child is higher still; the croc and the lion are lower than any person.
    EXPECT_LT(voices["woman"].pitch, voices["family"].pitch);
    EXPECT_LT(voices["lion"].pitch, voices["man"].pitch);
    EXPECT_LT(voices["croc"].pitch, voices["lion"].pitch);
    // And no two characters could be told apart by neither pitch nor brightness.
    for (auto a = voices.begin(); a != voices.end(); ++a)
        for (auto b = std::next(a); b != voices.end(); ++b) {
            const double pitchRatio = std::max(a->second.pitch, b->second.pitch) / std::min(a->second.pitch, b->second.pitch);
            const double brightRatio =
                std::max(a->second.brightness, b->second.brightness) / std::min(a->second.brightness, b->second.brightness);
            EXPECT_TRUE(pitchRatio > 1.12 || brightRatio > 1.25)
                << a->first << " and " << b->first << " sound alike: pitch " << a->second.pitch << " / " << b->second.pitch
                << ", brightness " << a->second.brightness << " / " << b->second.brightness;
        }
}

} // namespace
