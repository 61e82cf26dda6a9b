// The quiet loops under each place: a restaurant's murmur, clinks and soft piano; the pools'
// lapping water, splashes and echoing voices; the zoo's breeze, birds and a distant monkey;
// the office's air conditioning, typing and a far-off phone; the menu's music box. Each loop joins its end to its
// start without a seam: the steady beds are cross-faded round, the events wrap.
#include <cmath>

#include "audio/recipes.h"

namespace audio {
namespace {

constexpr double kLoopSeconds = 12.0;
constexpr float kLoop = static_cast<float>(kLoopSeconds);
constexpr double kOverlap = 0.5;  // the extra tail of a bed that is folded into its head

float Seconds(size_t frame) { return static_cast<float>(frame) / kRate; }

// A bed: drawn `kOverlap` longer than the loop, then folded round and added to the loop.
template <class Draw>
void AddBed(std::vector<float>& loop, Draw draw) {
    std::vector<float> bed(loop.size() + FramesFor(kOverlap));
    draw(bed);
    FoldLoop(bed, loop.size());
    for (size_t i = 0; i < loop.size(); ++i) loop[i] += bed[i];
}

// Distant people talking: a buzz at a speaking pitch through one vowel band that hops from
// syllable to syllable, in phrases with breaths between them. Only murmur reaches us. The
// mouth moves once per block of samples; only the buzz and the filters run per sample.
void AddTalker(std::vector<float>& bed, float pitch, float gain, Rng& rng) {
    constexpr float kVowelBands[] = {500, 700, 1100, 1500, 1900, 2300, 900};
    constexpr size_t kBlock = 32;
    constexpr float kBlockSeconds = static_cast<float>(kBlock) / kRate;
    Svf mouth;
    OnePole level, distance;
    level.SetTime(0.02f);
    distance.SetCutoff(1400);
    const float glide = 1 - std::exp(-kBlockSeconds / 0.03f);
    float phase = 0, band = 900, heard = 900, syllableLeft = 0, phraseLeft = rng.Range(0.2f, 2.0f), target = 0;
    bool talking = rng.Unit() < 0.5f;
    for (size_t block = 0; block < bed.size(); block += kBlock) {
        phraseLeft -= kBlockSeconds;
        if (phraseLeft <= 0) {
            talking = !talking;
            phraseLeft = talking ? rng.Range(1.0f, 3.0f) : rng.Range(0.3f, 1.2f);
        }
        syllableLeft -= kBlockSeconds;
        if (syllableLeft <= 0) {
            syllableLeft = rng.Range(0.12f, 0.24f);
            band = kVowelBands[rng.Int(0, 7)];
            target = talking ? rng.Range(0.5f, 1.0f) : 0.0f;
        }
        heard += glide * (band - heard);
        mouth.Set(heard, 3);
        const float loud = target * Smooth(0, 0.04f, syllableLeft);
        const float f0 = pitch * (1 + 0.1f * Sine(0.7f * Seconds(block) + pitch));
        const float step = f0 / kRate;
        const size_t end = std::min(bed.size(), block + kBlock);
        for (size_t i = block; i < end; ++i) {
            phase += step;
            phase -= Floor(phase);
            const float buzz = phase < 0.3f ? Sine(phase / 0.6f) : 0.0f;
            const float x = mouth(buzz + 0.3f * rng.Signed()).band;
            bed[i] += gain * distance(x * level(loud));
        }
    }
}

// Steady noise through a lowpass, swelling and ebbing by `swell` with a whole number of
// cycles per loop (so that the fold lands on the same phase).
void AddNoiseBed(std::vector<float>& bed, float cutoff, float gain, float swell, int cycles, Rng& rng) {
    OnePole a, b;
    a.SetCutoff(cutoff);
    b.SetCutoff(cutoff);
    const float rate = static_cast<float>(cycles) / kLoop;
    for (size_t i = 0; i < bed.size(); ++i) {
        const float t = Seconds(i);
        const float mod = 1 - swell * (0.5f + 0.5f * Sine(rate * t));
        bed[i] += gain * mod * b(a(rng.Signed())) * 3;
    }
}

// An electric-piano chord: FM bells struck together, a little strummed, dying slowly.
void AddPianoChord(std::vector<float>& loop, float at, std::initializer_list<float> notes, float gain) {
    float strum = 0;
    for (float hz : notes) {
        const size_t begin = FramesFor(at + strum);
        const size_t length = FramesFor(2.9);
        const float kEnv = DecayPerSample(0.9f), kTine = DecayPerSample(0.25f);
        const size_t attack = FramesFor(0.004);
        float env = gain, tine = 1.2f, phase = 0;
        for (size_t i = 0; i < length; ++i) {
            const float m = tine * Sine(phase);
            const float strike = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
            AddWrapped(loop, begin + i, env * strike * Sine(phase + m / kTwoPi));
            env *= kEnv;
            tine *= kTine;
            phase += hz / kRate;
            phase -= Floor(phase);
        }
        strum += 0.018f;
    }
}

// A short sound drawn into a scratch buffer and added into the loop at a time, wrapping.
template <class Draw>
void AddEvent(std::vector<float>& loop, float at, float seconds, Draw draw) {
    std::vector<float> event(FramesFor(seconds));
    draw(event);
    const size_t begin = FramesFor(at);
    for (size_t i = 0; i < event.size(); ++i) AddWrapped(loop, begin + i, event[i]);
}

// A feedback echo: the hall of an indoor pool.
void Echo(std::vector<float>& x, float delaySeconds, float feedback) {
    const size_t d = FramesFor(delaySeconds);
    for (size_t i = d; i < x.size(); ++i) x[i] += feedback * x[i - d];
}

// ---- The places ---------------------------------------------------------------------------------

void Restaurant(std::vector<float>& loop, Rng& rng) {
    AddBed(loop, [&](std::vector<float>& bed) {
        for (float pitch : {110.0f, 190.0f, 130.0f, 220.0f, 160.0f}) AddTalker(bed, pitch, 0.5f, rng);
        AddNoiseBed(bed, 500, 0.05f, 0.3f, 3, rng);
    });
    // Cutlery and glasses.
    for (int k = 0; k < 9; ++k) {
        const float at = rng.Range(0, kLoop);
        const float hz = rng.Range(2400, 4200);
        AddEvent(loop, at, 0.5f, [&](std::vector<float>& e) {
            AddBell(e, 0, hz, 0.12f, 0.06f);
            if (rng.Unit() < 0.5f) AddBell(e, 0.07f, hz * 1.06f, 0.08f, 0.05f);
        });
    }
    // Soft piano in the corner: four chords, three seconds each.
    AddPianoChord(loop, 0, {174.6f, 220.0f, 261.6f, 329.6f}, 0.05f);  // Fmaj7
    AddPianoChord(loop, 3, {164.8f, 196.0f, 246.9f, 293.7f}, 0.05f);  // Em7
    AddPianoChord(loop, 6, {146.8f, 220.0f, 261.6f, 349.2f}, 0.05f);  // Dm7
    AddPianoChord(loop, 9, {130.8f, 196.0f, 246.9f, 329.6f}, 0.05f);  // Cmaj7
}

void Pools(std::vector<float>& loop, Rng& rng) {
    AddBed(loop, [&](std::vector<float>& bed) {
        // Lapping: two swells of low water noise, and a glitter of high ripples.
        AddNoiseBed(bed, 450, 0.5f, 0.6f, 6, rng);
        AddNoiseBed(bed, 900, 0.25f, 0.8f, 5, rng);
        Svf ripple;
        ripple.Set(3200, 1.5f);
        OnePole flicker;
        flicker.SetCutoff(6);
        for (size_t i = 0; i < bed.size(); ++i)
            bed[i] += 0.05f * (0.3f + std::fabs(flicker(rng.Signed()) * 12)) * ripple(rng.Signed()).band;
        std::vector<float> voices(bed.size());
        for (float pitch : {260.0f, 320.0f, 180.0f}) AddTalker(voices, pitch, 0.35f, rng);
        Echo(voices, 0.13f, 0.45f);
        for (size_t i = 0; i < bed.size(); ++i) bed[i] += voices[i];
    });
    // Splashes, each with a few bubbles.
    for (int k = 0; k < 5; ++k) {
        AddEvent(loop, rng.Range(0, kLoop), 1.2f, [&](std::vector<float>& e) {
            AddNoiseBurst(e, 0, 0.012f, 0.14f, 1100, 0.7f, 0.35f, rng);
            for (int b = 0; b < 4; ++b) {
                const float at = 0.08f + 0.1f * static_cast<float>(b) + rng.Range(0, 0.05f);
                const float from = rng.Range(350, 600);
                float phase = 0;
                for (size_t i = FramesFor(at); i < std::min(e.size(), FramesFor(at + 0.03)); ++i) {
                    const float t = Seconds(i) - at;
                    phase += (from + 900 * t / 0.03f) / kRate;
                    e[i] += 0.08f * (1 - t / 0.03f) * Sine(phase);
                }
            }
        });
    }
}

// A bird's phrase: a few quick chirps swooping up and down.
void AddChirps(std::vector<float>& e, Rng& rng) {
    const int chirps = rng.Int(2, 5);
    const float base = rng.Range(2600, 4200);
    for (int c = 0; c < chirps; ++c) {
        const float at = 0.09f * static_cast<float>(c);
        float phase = 0;
        for (size_t i = FramesFor(at); i < std::min(e.size(), FramesFor(at + 0.06)); ++i) {
            const float t = Seconds(i) - at;
            const float f = base * (1 + 0.35f * Sine(t / 0.12f));
            phase += f / kRate;
            e[i] += 0.12f * Sine(t / 0.12f) * Sine(phase);
        }
    }
}

void Zoo(std::vector<float>& loop, Rng& rng) {
    AddBed(loop, [&](std::vector<float>& bed) {
        AddNoiseBed(bed, 350, 0.45f, 0.7f, 2, rng);  // the breeze
        for (float pitch : {120.0f, 210.0f, 280.0f}) AddTalker(bed, pitch, 0.25f, rng);
    });
    for (int k = 0; k < 11; ++k) AddEvent(loop, rng.Range(0, kLoop), 0.5f, [&](std::vector<float>& e) { AddChirps(e, rng); });
    // Far away, a monkey: "ooh ooh ooh ah ah!"
    AddEvent(loop, rng.Range(2, 8), 1.6f, [&](std::vector<float>& e) {
        for (int h = 0; h < 5; ++h) {
            const float at = 0.22f * static_cast<float>(h);
            const float hz = h < 3 ? 420.0f + 60.0f * static_cast<float>(h) : 640.0f;
            FartSpec hoot;
            hoot.pitch = Curve{{at, hz * 0.8f}, {at + 0.16f, hz}};
            hoot.level = Curve{{at, 0}, {at + 0.03f, 1}, {at + 0.14f, 0.6f}, {at + 0.18f, 0}};
            hoot.flutterDepth = 0.05f;
            hoot.wet = 0.15f;
            hoot.body = h < 3 ? 700.0f : 1100.0f;
            hoot.q = 2;
            hoot.duty = 0.5f;
            AddFart(e, hoot, at, at + 0.18f, rng, 0.08f);
        }
    });
}

void Office(std::vector<float>& loop, Rng& rng) {
    AddBed(loop, [&](std::vector<float>& bed) {
        AddNoiseBed(bed, 160, 0.25f, 0.1f, 1, rng);  // the air conditioning's rumble...
        // ...and the hiss of its vents, the part of it a phone's speaker plays.
        Svf vent;
        vent.Set(1800, 0.8f);
        OnePole gust;
        gust.SetCutoff(0.5f);
        for (size_t i = 0; i < bed.size(); ++i) bed[i] += 0.07f * (1 + 0.3f * gust(rng.Signed()) * 20) * vent(rng.Signed()).band;
        // The strip lights' buzz: the mains hum and its overtones.
        for (size_t i = 0; i < bed.size(); ++i) {
            const float t = Seconds(i);
            bed[i] += 0.02f * Sine(60 * t) + 0.012f * Sine(120 * t) + 0.01f * Sine(360 * t) + 0.007f * Sine(600 * t) +
                      0.004f * Sine(960 * t);
        }
        AddTalker(bed, 120, 0.18f, rng);
    });
    // Bursts of typing.
    for (int burst = 0; burst < 3; ++burst) {
        const float start = 0.5f + 4.0f * static_cast<float>(burst) + rng.Range(0, 1.5f);
        const int keys = rng.Int(8, 20);
        float at = start;
        for (int k = 0; k < keys; ++k) {
            const bool space = rng.Unit() < 0.15f;
            AddEvent(loop, at, 0.06f, [&](std::vector<float>& e) {
                AddNoiseBurst(e, 0, 0.001f, space ? 0.012f : 0.006f, space ? 1400.0f : 3200.0f, 1.5f, 0.3f, rng);
            });
            at += rng.Range(0.07f, 0.16f);
        }
    }
    // A phone ringing in another room, twice.
    AddEvent(loop, 6.8f, 1.2f, [&](std::vector<float>& e) {
        OnePole wall;
        wall.SetCutoff(900);
        for (size_t i = 0; i < e.size(); ++i) {
            const float t = Seconds(i);
            const float on = t < 0.4f || (t > 0.6f && t < 1.0f) ? 1.0f : 0.0f;
            const float ring = Sine(440 * t) + Sine(480 * t);
            e[i] += wall(0.03f * on * (0.5f + 0.5f * Sine(20 * t)) * ring);
        }
    });
}

// The menu: a music box playing a slow, cheeky tune over a soft chord that breathes.
void Menu(std::vector<float>& loop, Rng& rng) {
    AddBed(loop, [&](std::vector<float>& bed) {
        for (size_t i = 0; i < bed.size(); ++i) {
            const float t = Seconds(i);
            const float swell = 0.7f + 0.3f * Sine(t / 6 + 0.75f);
            bed[i] += 0.05f * swell * (Sine(131 * t) + 0.6f * Sine(196 * t) + 0.4f * Sine(262 * t));
        }
        (void)rng;
    });
    // Sixteen notes of three quarters of a second: C major, a tiptoeing figure and its answer.
    constexpr float kTune[] = {523, 659, 784, 659, 698, 587, 494, 587, 523, 659, 784, 1047, 988, 784, 587, 523};
    for (int k = 0; k < 16; ++k) {
        const float hz = kTune[k];
        const float gain = k % 4 == 0 ? 0.3f : 0.22f;
        AddEvent(loop, 0.75f * static_cast<float>(k) + 0.05f, 1.6f, [&](std::vector<float>& e) {
            AddBell(e, 0, hz, gain, 0.22f);
        });
    }
}

// clang-format off
const Recipe kAmbiences[] = {
    {"bg_restaurant",   kLoopSeconds, 0.2f,  true,  Restaurant},
    {"bg_pools",        kLoopSeconds, 0.3f,  true,  Pools},  // the sparsest play: its place carries it
    {"bg_zoo",          kLoopSeconds, 0.18f, true,  Zoo},
    {"bg_office",       kLoopSeconds, 0.16f, true,  Office},
    {"bg_menu",         kLoopSeconds, 0.7f,  true,  Menu},  // the menu's music: as loud as play
};
// clang-format on

} // namespace

std::span<const Recipe> AmbienceRecipes() { return kAmbiences; }

} // namespace audio
