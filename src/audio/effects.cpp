// The sound effects of play: four farts from polite to catastrophic, the ultra fart's tune,
// the strain of holding it in, the about-to-blow alarm, the danger sting, the fanfare, the
// thud, the page turn, the bird, the food, the climb onto the table and the toilet cubicles.
#include <cmath>

#include "audio/recipes.h"

namespace audio {
namespace {

float Seconds(size_t frame) { return static_cast<float>(frame) / kRate; }
size_t FrameAt(float seconds, const std::vector<float>& out) { return std::min(out.size(), FramesFor(seconds)); }

// tanh for |x| up to 3, then flat: the soft edge of an overdriven buzz.
float Saturate(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27 + x * x) / (27 + 9 * x * x);
}

} // namespace

// ---- Instruments ----------------------------------------------------------------------------

void AddFart(std::vector<float>& out, const FartSpec& s, float from, float to, Rng& rng, float gain) {
    const size_t begin = FrameAt(from, out), end = FrameAt(to, out);
    Svf body, rasp;
    body.Set(s.body, s.q);
    rasp.Set(s.body * 2.3f, s.q * 1.5f);
    OnePole wander, gate, dc;
    wander.SetCutoff(25);
    gate.SetTime(0.003f);
    dc.SetCutoff(30);
    float phase = 0, open = 1;
    size_t nextFlip = begin;
    const float flutterPhase = rng.Unit();
    for (size_t i = begin; i < end; ++i) {
        const float t = Seconds(i);
        if ((i & 31) == 0) {
            // The body resonance follows the pitch a little: a deep fart sounds bigger.
            body.Set(s.body * (0.8f + 0.2f * s.pitch(t) / std::max(1.0f, s.pitch(from))), s.q);
        }
        if (s.sputterFrom >= 0 && t >= s.sputterFrom && i >= nextFlip) {
            // Breaking up: bursts and gaps of 20 to 90 ms.
            open = open > 0.5f ? 0.04f : 1.0f;
            nextFlip = i + FramesFor(rng.Range(open > 0.5f ? 0.03f : 0.015f, open > 0.5f ? 0.09f : 0.05f));
        }
        const float f0 = s.pitch(t) * (1 + s.jitter * 6 * wander(rng.Signed()));
        phase += f0 / kRate;
        if (phase >= 1) phase -= Floor(phase);
        const float pulse = phase < s.duty ? Sine(0.5f * phase / s.duty) : 0.0f;
        const float turbulence = rng.Signed() * s.wet * (0.35f + pulse);
        const float x = pulse - s.duty * 0.64f + turbulence;
        const auto b = body(x);
        const auto r = rasp(x);
        const float flap = 1 - s.flutterDepth * (0.5f + 0.5f * Sine(s.flutterHz * t + flutterPhase));
        const float level = s.level(t) * flap * gate(open);
        const float voiced = (1 - s.voicing) * (b.low + 0.35f * r.band) + s.voicing * 1.6f * (b.band + 0.8f * r.band);
        float y = Saturate(voiced * s.drive * level) / s.drive;
        y -= dc(y);
        out[i] += gain * y;
    }
}

void AddBrass(std::vector<float>& out, float at, float seconds, float hz, float gain, float index, float vibrato) {
    const size_t begin = FrameAt(at, out), end = FrameAt(at + seconds, out);
    float phase = 0, bloom = 1;
    const float fade = DecayPerSample(1.0f / 6);
    for (size_t i = begin; i < end; ++i) {
        const float t = Seconds(i) - at;
        const float attack = Smooth(0, 0.035f, t);
        const float release = 1 - Smooth(seconds - 0.06f, seconds, t);
        const float env = attack * release * (0.75f + 0.25f * bloom);
        bloom *= fade;
        const float f = vibrato > 0 ? hz * (1 + vibrato * Smooth(0.15f, 0.4f, t) * Sine(5.5f * t)) : hz;
        phase += f / kRate;
        phase -= Floor(phase);
        // Carrier and modulator share the phase (a 1:1 ratio): every partial is harmonic.
        const float m = index * env * Sine(phase);
        out[i] += gain * env * Sine(phase + m / kTwoPi);
    }
}

void AddBell(std::vector<float>& out, float at, float hz, float gain, float decay) {
    constexpr float kRatios[] = {1.0f, 2.76f, 5.4f, 8.93f};
    constexpr float kLevels[] = {1.0f, 0.5f, 0.25f, 0.12f};
    const size_t begin = FrameAt(at, out), end = FrameAt(at + decay * 6, out);
    for (int p = 0; p < 4; ++p) {
        const float f = hz * kRatios[p];
        if (f > 0.45f * kRate) break;
        const float k = DecayPerSample(decay / (1 + 0.6f * static_cast<float>(p)));
        float env = gain * kLevels[p], phase = 0;
        for (size_t i = begin; i < end; ++i) {
            const float t = Seconds(i) - at;
            out[i] += env * Smooth(0, 0.002f, t) * Sine(phase);
            env *= k;
            phase += f / kRate;
            phase -= Floor(phase);
        }
    }
}

void AddThump(std::vector<float>& out, float at, float fromHz, float toHz, float gain, float decay, Rng& rng) {
    const size_t begin = FrameAt(at, out), end = FrameAt(at + decay * 7, out);
    float phase = 0, fall = 1, env = 1, snap = 0.5f;
    const float kFall = DecayPerSample(decay * 0.6f), kEnv = DecayPerSample(decay), kSnap = DecayPerSample(0.008f);
    OnePole click;
    click.SetCutoff(1200);
    for (size_t i = begin; i < end; ++i) {
        const float t = Seconds(i) - at;
        phase += (toHz + (fromHz - toHz) * fall) / kRate;
        out[i] += gain * (env * Smooth(0, 0.002f, t) * Sine(phase) + snap * click(rng.Signed()));
        fall *= kFall;
        env *= kEnv;
        snap *= kSnap;
    }
}

void AddNoiseBurst(std::vector<float>& out, float at, float attack, float decay, float hz, float q, float gain,
                   Rng& rng) {
    const size_t begin = FrameAt(at, out), end = FrameAt(at + attack + decay * 6, out);
    Svf band;
    band.Set(hz, q);
    const size_t peak = FrameAt(at + attack, out);
    const float k = DecayPerSample(decay);
    float env = 1;
    for (size_t i = begin; i < end; ++i) {
        float e = env;
        if (i < peak)
            e = (Seconds(i) - at) / attack;
        else
            env *= k;
        out[i] += gain * e * band(rng.Signed()).band;
    }
}

namespace {

// ---- The farts --------------------------------------------------------------------------------

// The push's farts loop for as long as the push is held (the level pauses and resumes them),
// so each is drawn a little longer than its loop and folded round without a seam. Each loop
// holds a few phrases of its own, so that pushes resumed at different places sound different.
// Their energy sits between 0.4 and 3 kHz, where a phone's speaker plays: below that is only
// taken away (a fart's fundamental is still heard there through its harmonics).
constexpr double kFartOverlap = 0.25;

void ForPhone(std::vector<float>& x, float cut) {
    Svf a, b, top;
    a.Set(cut, 0.7f);
    b.Set(cut, 0.7f);
    top.Set(3600, 0.7f);
    for (float& v : x) v = top(b(a(v).high).high).low;
}

template <typename Draw>
void FartLoop(std::vector<float>& out, float cut, Draw draw) {
    std::vector<float> bed(out.size() + FramesFor(kFartOverlap));
    draw(bed);
    ForPhone(bed, cut);
    FoldLoop(bed, out.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] += bed[i];
}

// Wet splutters on the stream: short bursts of band-passed noise.
void AddSplutters(std::vector<float>& out, float every, float hz, float gain, Rng& rng) {
    for (float t = rng.Range(0.05f, every); t < static_cast<float>(out.size()) / kRate - 0.1f; t += rng.Range(0.5f, 1.5f) * every)
        AddNoiseBurst(out, t, 0.004f, rng.Range(0.015f, 0.04f), hz * rng.Range(0.7f, 1.4f), 1.2f, gain * rng.Range(0.5f, 1),
                      rng);
}

// A polite, blatty fart: three phrases (a blat, a squeakier run, a wetter one).
FartSpec DefaultSpec() {
    return FartSpec{
        .pitch = Curve{{0, 118}, {0.6f, 108}, {1.3f, 124}, {1.9f, 138}, {2.6f, 112}, {3.3f, 102}, {4.0f, 118}, {4.25f, 112}},
        .level = Curve{{0, 1}, {1.25f, 0.85f}, {1.35f, 1}, {2.55f, 0.8f}, {2.65f, 1}, {4.25f, 1}},
        .flutterHz = 24,
        .flutterDepth = 0.4f,
        .wet = 0.3f,
        .body = 720,
        .q = 2.2f,
        .jitter = 0.08f,
        .duty = 0.2f,
        .drive = 2.2f,
        .voicing = 1,
    };
}

void DefaultFart(std::vector<float>& out, Rng& rng) {
    FartLoop(out, 380, [&](std::vector<float>& bed) {
        AddFart(bed, DefaultSpec(), 0, static_cast<float>(bed.size()) / kRate, rng);
        AddSplutters(bed, 0.35f, 1800, 0.25f, rng);
    });
}

// Longer in the push: lower, slower flapping, wetter.
FartSpec MediumSpec() {
    return FartSpec{
        .pitch = Curve{{0, 88}, {0.7f, 80}, {1.4f, 94}, {2.3f, 78}, {3.2f, 88}, {3.45f, 84}},
        .level = Curve{{0, 1}, {3.45f, 1}},
        .flutterHz = 17,
        .flutterDepth = 0.5f,
        .wet = 0.5f,
        .body = 600,
        .q = 2.6f,
        .jitter = 0.12f,
        .duty = 0.18f,
        .drive = 2.8f,
        .voicing = 1,
    };
}

void MediumFart(std::vector<float>& out, Rng& rng) {
    FartLoop(out, 330, [&](std::vector<float>& bed) {
        AddFart(bed, MediumSpec(), 0, static_cast<float>(bed.size()) / kRate, rng);
        AddSplutters(bed, 0.22f, 1500, 0.35f, rng);
    });
}

// A squeak: the last of it escaping through a narrow gap.
void AddSqueak(std::vector<float>& out, float from, float to, Curve pitch, float gain, Rng& rng) {
    FartSpec s;
    s.pitch = std::move(pitch);
    s.level = Curve{{from, 0}, {from + 0.04f, 1}, {to - 0.08f, 0.8f}, {to, 0}};
    s.flutterDepth = 0.1f;
    s.wet = 0.1f;
    s.body = 900;
    s.q = 5;
    s.jitter = 0.03f;
    s.duty = 0.4f;
    AddFart(out, s, from, to, rng, gain);
}

// The big one: an octave under the medium and full of it, a steady, periodic roar rather than
// a hiss (little turbulence, a regular flap), its low fundamental heard on a small speaker
// through a dense row of harmonics and a second, lower body; a ripping layer an octave up
// and bursts of sputter on top.
FartSpec HugeSpec() {
    return FartSpec{
        .pitch = Curve{{0, 50}, {0.8f, 45}, {1.6f, 54}, {2.5f, 42}, {3.3f, 48}, {4.0f, 50}, {4.25f, 48}},
        .level = Curve{{0, 1}, {4.25f, 1}},
        .flutterHz = 9,
        .flutterDepth = 0.35f,
        .wet = 0.18f,
        .body = 420,
        .q = 2.2f,
        .jitter = 0.05f,
        .duty = 0.12f,
        .drive = 3.0f,
        .voicing = 1,
    };
}

void HugeFart(std::vector<float>& out, Rng& rng) {
    FartLoop(out, 300, [&](std::vector<float>& bed) {
        const float seconds = static_cast<float>(bed.size()) / kRate;
        const FartSpec s = HugeSpec();
        AddFart(bed, s, 0, seconds, rng);
        FartSpec chest = s;  // the same flap through a bigger cavity
        chest.body = 330;
        chest.q = 3;
        AddFart(bed, chest, 0, seconds, rng, 0.6f);
        FartSpec rip = s;
        rip.pitch = Curve{{0, 100}, {0.8f, 90}, {1.6f, 108}, {2.5f, 84}, {3.3f, 96}, {4.0f, 100}, {4.25f, 96}};
        rip.body = 1100;
        rip.q = 2;
        rip.flutterHz = 23;
        rip.wet = 0.25f;
        AddFart(bed, rip, 0, seconds, rng, 0.35f);
        AddSplutters(bed, 0.3f, 1100, 0.25f, rng);
    });
}

// How a push's fart ends when the push does: the flap slows and falls in pitch and breaks into
// a last sputter, over 120 ms, through the same small-speaker band as the fart itself.
void FartTail(std::vector<float>& out, Rng& rng, FartSpec s, float cut) {
    const float seconds = static_cast<float>(out.size()) / kRate;
    const float from = s.pitch(0);
    s.pitch = Curve{{0, from}, {seconds, from * 0.62f}};
    s.level = Curve{{0, 1}, {0.035f, 0.8f}, {seconds * 0.7f, 0.35f}, {seconds, 0}};
    s.sputterFrom = 0.045f;
    AddFart(out, s, 0, seconds, rng);
    ForPhone(out, cut);
}

void DefaultTail(std::vector<float>& out, Rng& rng) { FartTail(out, rng, DefaultSpec(), 380); }
void MediumTail(std::vector<float>& out, Rng& rng) { FartTail(out, rng, MediumSpec(), 330); }
void HugeTail(std::vector<float>& out, Rng& rng) { FartTail(out, rng, HugeSpec(), 300); }

// The full-power blast: a boom, a roar, and a balloon's squeal as it all runs out.
void BlowOut(std::vector<float>& out, Rng& rng) {
    AddThump(out, 0, 75, 28, 1.3f, 0.18f, rng);
    AddNoiseBurst(out, 0, 0.005f, 0.12f, 300, 0.8f, 1.2f, rng);
    FartSpec s;
    s.pitch = Curve{{0, 55}, {0.2f, 72}, {1.0f, 62}, {1.7f, 50}, {2.4f, 42}};
    s.level = Curve{{0, 0}, {0.03f, 1}, {2.1f, 0.9f}, {2.45f, 0.15f}, {2.5f, 0}};
    s.flutterHz = 11;
    s.flutterDepth = 0.45f;
    s.wet = 0.6f;
    s.body = 200;
    s.q = 2;
    s.jitter = 0.15f;
    s.drive = 3;
    AddFart(out, s, 0, 2.5f, rng, 1.1f);
    // The same roar through a smaller opening: what a phone's speaker carries of it.
    s.body = 520;
    s.voicing = 1;
    s.wet = 0.4f;
    AddFart(out, s, 0, 2.5f, rng, 0.5f);
    AddSqueak(out, 2.3f, 3.3f,
              Curve{{2.3f, 600}, {2.45f, 700}, {2.6f, 640}, {2.75f, 720}, {2.9f, 480}, {3.1f, 330}, {3.3f, 240}}, 0.45f,
              rng);
    AddNoiseBurst(out, 3.33f, 0.005f, 0.03f, 1500, 0.7f, 0.35f, rng);
}

// The ultra fart plays a tune: up an arpeggio like a bugle, a long proud note, then deflating.
void UltraFart(std::vector<float>& out, Rng& rng) {
    struct Note {
        float at, hz;
    };
    constexpr Note kTune[] = {{0, 98}, {0.32f, 131}, {0.64f, 165}, {0.96f, 196}, {1.4f, 262}};
    std::vector<Curve::Point> pitch, level;
    for (const Note& n : kTune) {
        pitch.push_back({n.at, pitch.empty() ? n.hz : pitch.back().v});
        pitch.push_back({n.at + 0.03f, n.hz});
        level.push_back({n.at, 0.55f});
        level.push_back({n.at + 0.03f, 1});
        level.push_back({n.at + 0.25f, 0.8f});
    }
    // The proud note wavers, then the tune sags and sputters out.
    for (float t = 1.7f; t < 3.6f; t += 0.09f)
        pitch.push_back({t, 262 * (1 + 0.02f * std::sin(t * 5.5f * kTwoPi))});
    pitch.push_back({3.6f, 262});
    pitch.push_back({4.3f, 120});
    level.push_back({1.8f, 0.95f});
    level.push_back({3.5f, 0.9f});
    level.push_back({4.3f, 0.5f});
    level.push_back({4.45f, 0});
    FartSpec s;
    s.pitch = Curve(std::move(pitch));
    s.level = Curve(std::move(level));
    s.flutterHz = 30;
    s.flutterDepth = 0.2f;
    s.wet = 0.15f;
    s.body = 520;
    s.q = 1.5f;
    s.jitter = 0.03f;
    s.duty = 0.33f;
    s.sputterFrom = 3.7f;
    s.drive = 2;
    s.voicing = 0.5f;  // half its body's low end, half the band a phone plays
    AddFart(out, s, 0, 4.45f, rng);
    // A cymbal's shimmer greets the high note.
    AddNoiseBurst(out, 1.4f, 0.01f, 0.5f, 7000, 0.8f, 0.25f, rng);
}

// Holding it in: a strained, closed-mouth "nnnngh" that rises and trembles, with little
// squeaks of what gets out anyway.
void HoldStrain(std::vector<float>& out, Rng& rng) {
    FartSpec s;
    s.pitch = Curve{{0, 108}, {1.0f, 122}, {2.2f, 150}, {3.0f, 165}};
    s.level = Curve{{0, 0}, {0.12f, 0.7f}, {1.4f, 0.85f}, {2.7f, 1}, {2.97f, 0}};
    s.flutterHz = 7;
    s.flutterDepth = 0.3f;
    s.wet = 0.08f;
    s.body = 560;  // the nasal "nnn" of a closed mouth, where a phone's speaker plays
    s.q = 3;
    s.jitter = 0.05f;
    s.duty = 0.4f;
    s.drive = 1.6f;
    s.voicing = 0.85f;
    AddFart(out, s, 0, 3.0f, rng);
    AddSqueak(out, 0.9f, 1.05f, Curve{{0.9f, 560}, {1.05f, 640}}, 0.25f, rng);
    AddSqueak(out, 1.9f, 2.12f, Curve{{1.9f, 700}, {2.12f, 600}}, 0.3f, rng);
}

// ---- Stings and jingles -----------------------------------------------------------------

// Three beeps alternating high and low over a kettle's whistle climbing to the boil.
void AboutToBlow(std::vector<float>& out, Rng& rng) {
    for (int k = 0; k < 6; ++k) {
        const float at = 0.02f + 0.19f * static_cast<float>(k);
        const float hz = k % 2 == 0 ? 988.0f : 740.0f;
        const size_t begin = FrameAt(at, out), end = FrameAt(at + 0.16f, out);
        for (size_t i = begin; i < end; ++i) {
            const float t = Seconds(i) - at;
            const float env = Smooth(0, 0.01f, t) * (1 - Smooth(0.13f, 0.16f, t));
            // A square wave's first three odd partials: urgent but not harsh.
            const float x = Sine(hz * t) + Sine(3 * hz * t) / 3 + Sine(5 * hz * t) / 5;
            out[i] += 0.45f * env * x;
        }
    }
    Svf hiss;
    hiss.Set(3000, 2);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float env = Smooth(0, 0.8f, t) * (1 - Smooth(1.1f, 1.2f, t));
        phase += (900 + 750 * t) / kRate;
        out[i] += env * (0.25f * Sine(phase) + 0.08f * hiss(rng.Signed()).band);
    }
}

// "Dun-DUN!": two brass stabs a tritone apart, the second with a drum under it. Three takes
// of it, played in turn: a tone apart, the second stab a little later or earlier, so that a
// sting heard every few seconds is never quite the one before.
void DangerStingTake(std::vector<float>& out, Rng& rng, float semitones, float second) {
    const float k = std::pow(2.0f, semitones / 12);
    AddBrass(out, 0.0f, 0.16f, 165 * k, 0.6f, 3);
    AddBrass(out, 0.0f, 0.16f, 82.5f * k, 0.5f, 2);
    AddBrass(out, second, 0.38f, 233 * k, 0.7f, 3.5f, 0.01f);
    AddBrass(out, second, 0.38f, 116.5f * k, 0.55f, 2.5f);
    AddThump(out, second, 110 * k, 55 * k, 0.8f, 0.08f, rng);
}

void DangerSting(std::vector<float>& out, Rng& rng) { DangerStingTake(out, rng, 0, 0.2f); }
void DangerSting2(std::vector<float>& out, Rng& rng) { DangerStingTake(out, rng, 2, 0.18f); }
void DangerSting3(std::vector<float>& out, Rng& rng) { DangerStingTake(out, rng, -1, 0.22f); }

// Busted: a horn falling by semitones to a long, sagging note over a low chord, and the
// last of the gas escaping in a squeak.
void GameOverSting(std::vector<float>& out, Rng& rng) {
    constexpr float kFall[] = {392, 370, 349};
    for (int k = 0; k < 3; ++k) AddBrass(out, 0.17f * static_cast<float>(k), 0.16f, kFall[k], 0.55f, 2.8f);
    AddBrass(out, 0.51f, 0.75f, 330, 0.6f, 3, 0.03f);
    AddBrass(out, 0.51f, 0.75f, 165, 0.35f, 2);
    AddBrass(out, 0.51f, 0.75f, 247, 0.25f, 2);
    AddThump(out, 0.51f, 160, 70, 0.5f, 0.07f, rng);
    AddSqueak(out, 1.2f, 1.45f, Curve{{1.2f, 520}, {1.45f, 300}}, 0.3f, rng);
}

// Up the major arpeggio, a held top note, and the chord with a sprinkle of bells.
void LevelComplete(std::vector<float>& out, Rng& rng) {
    AddBrass(out, 0.00f, 0.13f, 392, 0.5f);
    AddBrass(out, 0.14f, 0.13f, 523, 0.5f);
    AddBrass(out, 0.28f, 0.13f, 659, 0.5f);
    AddBrass(out, 0.42f, 0.34f, 784, 0.55f, 2.5f, 0.008f);
    AddBrass(out, 0.78f, 0.14f, 659, 0.45f);
    for (float hz : {523.0f, 659.0f, 784.0f, 1047.0f}) AddBrass(out, 0.94f, 1.5f, hz, 0.2f, 2, 0.01f);
    AddBrass(out, 0.94f, 1.5f, 131, 0.25f, 1.5f);
    AddThump(out, 0.94f, 120, 60, 0.5f, 0.12f, rng);
    constexpr float kSparkle[] = {2093, 1568, 2637, 1319, 2093, 3136};
    for (int k = 0; k < 6; ++k) AddBell(out, 1.0f + 0.17f * static_cast<float>(k), kSparkle[k], 0.12f, 0.2f);
    AddNoiseBurst(out, 0.94f, 0.01f, 0.35f, 7500, 0.8f, 0.12f, rng);
}

// The panel landing: a low thump for the weight and a wooden knock on top of it (a phone's
// speaker plays nothing under 300 Hz: the knock is what it carries).
void PanelThud(std::vector<float>& out, Rng& rng) {
    AddThump(out, 0, 130, 45, 0.5f, 0.07f, rng);
    AddThump(out, 0, 480, 300, 1.0f, 0.045f, rng);
    AddNoiseBurst(out, 0, 0.002f, 0.03f, 900, 1.8f, 0.6f, rng);
    AddNoiseBurst(out, 0, 0.002f, 0.025f, 220, 1.5f, 0.4f, rng);
}

// A page lifting (a swish rising through the band, with crinkles) and landing.
void PageTurn(std::vector<float>& out, Rng& rng) {
    Svf band;
    OnePole crinkle;
    crinkle.SetCutoff(40);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        if ((i & 31) == 0) band.Set(1500 + 3500 * Smooth(0, 0.35f, t) - 1500 * Smooth(0.35f, 0.55f, t), 1.2f);
        const float env = Smooth(0.0f, 0.28f, t) * (1 - Smooth(0.3f, 0.56f, t));
        const float grain = 0.6f + 0.8f * std::fabs(crinkle(rng.Signed()) * 8);
        out[i] += env * grain * band(rng.Signed()).band;
    }
    AddNoiseBurst(out, 0.42f, 0.005f, 0.03f, 600, 0.8f, 0.8f, rng);
}

// A button under the finger: a soft wooden tick with a little pitch to it.
void UiClick(std::vector<float>& out, Rng& rng) {
    AddNoiseBurst(out, 0, 0.0015f, 0.006f, 2400, 2.5f, 0.5f, rng);
    AddBell(out, 0.001f, 1760, 0.35f, 0.012f);
}

// ---- The bird ---------------------------------------------------------------------------------

// Wing beats, five to the loop, each a soft whoosh a little different from the last.
void BirdFlap(std::vector<float>& out, Rng& rng) {
    constexpr int kBeats = 5;
    const size_t beat = out.size() / kBeats;
    Svf band;
    band.Set(750, 0.9f);
    std::vector<float> one(beat * 2);
    for (int k = 0; k < kBeats; ++k) {
        std::fill(one.begin(), one.end(), 0.0f);
        const float gain = 0.8f + 0.2f * rng.Unit();
        for (size_t i = 0; i < one.size(); ++i) {
            const float t = Seconds(i);
            const float env = t < 0.02f ? t / 0.02f : std::exp(-(t - 0.02f) / 0.045f);
            one[i] = gain * env * band(rng.Signed()).band;
        }
        const size_t start = static_cast<size_t>(k) * beat;
        for (size_t i = 0; i < one.size(); ++i) AddWrapped(out, start + i, one[i]);
    }
}

// The tap: a startled squawk, a puff of feathers and two panicky flaps.
void BirdClicked(std::vector<float>& out, Rng& rng) {
    float carrier = 0;
    Svf nasal;
    nasal.Set(1800, 2);
    for (size_t i = 0; i < FrameAt(0.24f, out); ++i) {
        const float t = Seconds(i);
        const float f = 1150 - 450 * Smooth(0, 0.24f, t);
        carrier += f / kRate;
        const float env = Smooth(0, 0.015f, t) * (1 - Smooth(0.17f, 0.24f, t));
        const float harsh = Sine(carrier + 0.6f * Sine(carrier * 1.5f));
        out[i] += env * (0.7f * harsh + 0.5f * nasal(harsh + 0.3f * rng.Signed()).band);
    }
    AddNoiseBurst(out, 0.25f, 0.01f, 0.06f, 2500, 0.6f, 0.5f, rng);
    AddNoiseBurst(out, 0.38f, 0.02f, 0.04f, 700, 0.9f, 0.6f, rng);
    AddNoiseBurst(out, 0.52f, 0.02f, 0.04f, 700, 0.9f, 0.4f, rng);
}

// ---- Food -----------------------------------------------------------------------------------

// A pop and a run of bells upwards: something nice to eat.
void FoodAppear(std::vector<float>& out, Rng& rng) {
    float phase = 0;
    for (size_t i = 0; i < FrameAt(0.04f, out); ++i) {
        const float t = Seconds(i);
        phase += (400 + 500 * t / 0.04f) / kRate;
        out[i] += 0.5f * (1 - t / 0.04f) * Sine(phase);
    }
    constexpr float kNotes[] = {1047, 1319, 1568, 2093};
    for (int k = 0; k < 4; ++k) AddBell(out, 0.02f + 0.06f * static_cast<float>(k), kNotes[k], 0.4f, 0.12f);
    AddNoiseBurst(out, 0.2f, 0.01f, 0.1f, 8000, 1, 0.06f, rng);
}

// A gulp, then a sad trombone going down: that was raw.
void RawFoodEaten(std::vector<float>& out, Rng& rng) {
    float phase = 0;
    for (size_t i = 0; i < FrameAt(0.16f, out); ++i) {
        const float t = Seconds(i);
        phase += (320 - 200 * t / 0.16f) / kRate;
        out[i] += 0.8f * Smooth(0, 0.01f, t) * (1 - Smooth(0.1f, 0.16f, t)) * Sine(phase);
    }
    AddNoiseBurst(out, 0.0f, 0.003f, 0.02f, 900, 1, 0.4f, rng);
    std::vector<float> horn(out.size());
    AddBrass(horn, 0.25f, 0.28f, 233, 0.6f, 2.2f);
    AddBrass(horn, 0.55f, 0.28f, 220, 0.6f, 2.2f);
    AddBrass(horn, 0.85f, 0.5f, 208, 0.65f, 2.4f, 0.03f);
    // The wah of a plunger mute opening on each note.
    Svf wah;
    for (size_t i = 0; i < horn.size(); ++i) {
        const float t = Seconds(i);
        const float inNote = t < 0.55f ? t - 0.25f : t < 0.85f ? t - 0.55f : t - 0.85f;
        if ((i & 31) == 0) wah.Set(450 + 1300 * Smooth(0, 0.15f, inNote), 2.5f);
        out[i] += wah(horn[i]).low;
    }
}

// ---- The climb onto the table ------------------------------------------------------------------

// A creaking board: an irregular train of ticks through the wood's resonances.
void AddCreak(std::vector<float>& out, float from, float to, float hz, Rng& rng) {
    Svf wood, wood2;
    wood.Set(hz, 12);
    wood2.Set(hz * 1.9f, 10);
    const size_t begin = FrameAt(from, out), end = FrameAt(to, out);
    size_t next = begin;
    for (size_t i = begin; i < end; ++i) {
        float x = 0;
        if (i >= next) {
            x = 1;
            next = i + FramesFor(1.0f / rng.Range(35, 80));
        }
        const float t = Seconds(i);
        const float env = Smooth(from, from + 0.05f, t) * (1 - Smooth(to - 0.08f, to, t));
        out[i] += env * (wood(x).band + 0.6f * wood2(x).band) * 2.5f;
    }
}

void AddGrunt(std::vector<float>& out, float at, float seconds, float hz, Rng& rng, float gain = 0.6f) {
    FartSpec s;
    s.pitch = Curve{{at, hz * 1.1f}, {at + seconds, hz * 0.85f}};
    s.level = Curve{{at, 0}, {at + 0.02f, 1}, {at + seconds - 0.04f, 0.7f}, {at + seconds, 0}};
    s.flutterDepth = 0.1f;
    s.wet = 0.2f;
    s.body = 600;
    s.q = 1.6f;
    s.duty = 0.5f;
    s.jitter = 0.04f;
    AddFart(out, s, at, at + seconds, rng, gain);
}

void ClimbUpTable(std::vector<float>& out, Rng& rng) {
    AddGrunt(out, 0.0f, 0.15f, 150, rng);
    AddCreak(out, 0.18f, 0.62f, 850, rng);
    AddThump(out, 0.66f, 150, 60, 0.8f, 0.05f, rng);
    AddGrunt(out, 0.8f, 0.14f, 165, rng);
    AddCreak(out, 0.95f, 1.22f, 1000, rng);
    AddThump(out, 1.28f, 140, 50, 1.0f, 0.06f, rng);
}

// ---- The toilet cubicles (level 4) ----------------------------------------------------------

// Behind a door: straining, the business itself, a plop and a sigh, all muffled. Each of the
// three occupants has a voice and a way of his own.
void ToiletNoise(std::vector<float>& out, Rng& rng, int who) {
    const float voice = who == 1 ? 110.0f : who == 2 ? 175.0f : 140.0f;
    for (int k = 0; k < 3; ++k) {
        const float at = 0.1f + 0.62f * static_cast<float>(k);
        FartSpec s;
        s.pitch = Curve{{at, voice}, {at + 0.45f, voice * 1.2f}};
        s.level = Curve{{at, 0}, {at + 0.06f, 0.7f}, {at + 0.4f, 1}, {at + 0.48f, 0}};
        s.flutterHz = 7;
        s.flutterDepth = 0.3f;
        s.wet = 0.06f;
        s.body = 480;
        s.q = 3;
        s.duty = 0.45f;
        s.voicing = 0.8f;
        AddFart(out, s, at, at + 0.48f, rng, 0.6f);
    }
    FartSpec f;
    if (who == 1) {  // one long, low rumble
        f.pitch = Curve{{2.0f, 72}, {3.2f, 60}, {4.3f, 52}};
        f.level = Curve{{2.0f, 0}, {2.06f, 1}, {4.1f, 0.8f}, {4.35f, 0}};
        f.flutterHz = 14;
        f.sputterFrom = 3.8f;
        f.duty = 0.18f;  // a narrow flap: a row of harmonics over the low pitch
    } else if (who == 2) {  // a run of polite toots
        std::vector<Curve::Point> level;
        for (int k = 0; k < 6; ++k) {
            const float at = 2.0f + 0.38f * static_cast<float>(k);
            level.insert(level.end(), {{at, 0}, {at + 0.03f, 1}, {at + 0.22f, 0.8f}, {at + 0.26f, 0}});
        }
        f.pitch = Curve{{2.0f, 170}, {2.8f, 140}, {3.6f, 190}, {4.3f, 120}};
        f.level = Curve(std::move(level));
        f.body = 420;
    } else {  // wet and spluttering throughout
        f.pitch = Curve{{2.0f, 90}, {4.3f, 70}};
        f.level = Curve{{2.0f, 0}, {2.05f, 1}, {4.2f, 0.9f}, {4.35f, 0}};
        f.wet = 0.7f;
        f.sputterFrom = 2.0f;
    }
    // Heard through the door as its rattle and rasp rather than its rumble.
    f.body = std::max(f.body, 520.0f);
    f.voicing = 0.9f;
    AddFart(out, f, 2.0f, 4.4f, rng);
    // Plop: a drop into water, a quick upward sweep.
    float phase = 0;
    for (size_t i = FrameAt(4.5f, out); i < FrameAt(4.58f, out); ++i) {
        const float t = Seconds(i) - 4.5f;
        phase += (250 + 900 * t / 0.08f) / kRate;
        out[i] += 0.9f * std::exp(-t / 0.025f) * Sine(phase);
    }
    // The sigh of relief.
    FartSpec sigh;
    sigh.pitch = Curve{{4.75f, voice * 1.25f}, {5.4f, voice * 0.8f}};
    sigh.level = Curve{{4.75f, 0}, {4.85f, 0.6f}, {5.3f, 0.4f}, {5.42f, 0}};
    sigh.flutterDepth = 0.05f;
    sigh.wet = 0.5f;
    sigh.body = 750;
    sigh.q = 1.4f;
    sigh.duty = 0.6f;
    AddFart(out, sigh, 4.75f, 5.42f, rng, 0.7f);
    // The door between: the highs do not get through.
    OnePole door1, door2, boom;
    door1.SetCutoff(1800);
    door2.SetCutoff(1800);
    boom.SetCutoff(220);  // nor does the cubicle's boom reach a phone
    for (float& x : out) {
        x = door2(door1(x));
        x -= 0.7f * boom(x);
    }
}

void ToiletNoise1(std::vector<float>& out, Rng& rng) { ToiletNoise(out, rng, 1); }
void ToiletNoise2(std::vector<float>& out, Rng& rng) { ToiletNoise(out, rng, 2); }
void ToiletNoise3(std::vector<float>& out, Rng& rng) { ToiletNoise(out, rng, 3); }

// clang-format off
const Recipe kEffects[] = {
    // The push's farts loop, and grow louder as they grow longer.
    {"fart_default",    4.0,  0.6f,  true,  DefaultFart},
    {"fart_medium",     3.2,  0.75f, true,  MediumFart},
    {"fart_huge",       4.0,  0.82f, true,  HugeFart},
    // How each ends when the push does.
    {"fart_default_tail", 0.12, 0.6f, false, DefaultTail},
    {"fart_medium_tail",  0.13, 0.75f, false, MediumTail},
    {"fart_huge_tail",    0.14, 0.82f, false, HugeTail},
    {"fart_blow_out",   3.45, 0.92f, false, BlowOut},
    {"ultra_fart",      4.5,  0.6f,  false, UltraFart},
    {"hold_strain",     3.0,  0.4f,  false, HoldStrain},
    {"about_to_blow",   1.2,  0.5f,  false, AboutToBlow},
    {"danger_sting",    0.6,  0.6f,  false, DangerSting},
    {"danger_sting_2",  0.6,  0.6f,  false, DangerSting2},
    {"danger_sting_3",  0.6,  0.6f,  false, DangerSting3},
    {"game_over_sting", 1.5,  0.6f,  false, GameOverSting},
    {"level_complete",  2.5,  0.7f,  false, LevelComplete},
    {"panel_thud",      0.4,  0.8f,  false, PanelThud},
    {"page_turn",       0.6,  0.5f,  false, PageTurn},
    {"ui_click",        0.09, 0.45f, false, UiClick},
    {"bird_flap",       0.8,  0.35f, true,  BirdFlap},   // loops: five whole beats
    {"bird_clicked",    0.7,  0.6f,  false, BirdClicked},
    {"food_appear",     0.5,  0.55f, false, FoodAppear},
    {"raw_food_eaten",  1.4,  0.6f,  false, RawFoodEaten},
    {"climb_up_table",  1.5,  0.6f,  false, ClimbUpTable},
    {"toilet_noise_1",  5.5,  0.45f, false, ToiletNoise1},
    {"toilet_noise_2",  5.5,  0.45f, false, ToiletNoise2},
    {"toilet_noise_3",  5.5,  0.45f, false, ToiletNoise3},
};
// clang-format on

} // namespace

std::span<const Recipe> EffectRecipes() { return kEffects; }

} // namespace audio
