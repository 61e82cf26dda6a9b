// The small signal-processing pieces every sound of the game is made from: a seeded random
// source, cheap oscillators, resonant filters, envelopes and the final conversion to 16-bit
// samples. Everything is plain float arithmetic, so a clip comes out the same on every run.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "audio/clips.h"

namespace audio {

inline constexpr float kRate = static_cast<float>(kSampleRate);
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

inline size_t FramesFor(double seconds) {
    return seconds > 0 ? static_cast<size_t>(std::llround(seconds * kSampleRate)) : 0;
}

// FNV-1a: a clip's name seeds its randomness, so each clip has a sound of its own.
inline uint32_t HashOf(std::string_view text, uint32_t h = 2166136261u) {
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// xorshift32: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Signed() { return Unit() * 2 - 1; }                                          // [-1, 1)
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    int Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint32_t>(b - a)); }  // [a, b)

private:
    uint32_t state;
};

// Sine of a phase in cycles (any real number); a parabola with one refinement step, within
// 0.1 % of the true sine and many times cheaper.
// floor without a call into the maths library (the phases stay far inside int's range).
inline float Floor(float x) {
    const float t = static_cast<float>(static_cast<int32_t>(x));
    return t > x ? t - 1 : t;
}

inline float Sine(float cycles) {
    float x = cycles - Floor(cycles);                           // [0, 1)
    x = x < 0.5f ? x : x - 1.0f;                                // [-0.5, 0.5)
    const float y = 8.0f * x - 16.0f * x * std::fabs(x);        // parabola through the sine's zeros
    return 0.225f * (y * std::fabs(y) - y) + y;
}

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// 0 to 1 over [edge0, edge1] with flat ends.
inline float Smooth(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
inline float Semitones(float n) { return std::exp2(n / 12.0f); }

// Piecewise-linear curve through (time, value) points, held flat outside them.
class Curve {
public:
    struct Point {
        float t, v;
    };
    Curve(std::initializer_list<Point> points) : points(points) {}
    explicit Curve(std::vector<Point> points) : points(std::move(points)) {}
    float operator()(float t) const {
        if (points.empty()) return 0;
        if (t <= points.front().t) return points.front().v;
        for (size_t i = 1; i < points.size(); ++i)
            if (t < points[i].t) {
                const Point& a = points[i - 1];
                const Point& b = points[i];
                return Lerp(a.v, b.v, (t - a.t) / (b.t - a.t));
            }
        return points.back().v;
    }

private:
    std::vector<Point> points;
};

// One-pole smoother / lowpass.
class OnePole {
public:
    void SetCutoff(float hz) { k = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    void SetTime(float seconds) { k = 1.0f - std::exp(-1.0f / (seconds * kRate)); }
    float operator()(float x) { return y += k * (x - y); }
    float y = 0;

private:
    float k = 1;
};

// State-variable filter (Simper's trapezoidal form): stable under fast sweeps, which the
// farts and swishes need. One call gives the lowpass, bandpass and highpass outputs.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    void Set(float hz, float q) {
        const float g = std::tan(kPi * std::clamp(hz, 10.0f, 0.45f * kRate) / kRate);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    Out operator()(float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return {v2, v1, x - k * v1 - v2};
    }

private:
    float k = 1, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
};

// Two-pole resonator with unit gain at its centre: one formant of a voice.
class Resonator {
public:
    void Set(float hz, float bandwidth) {
        const float r = std::exp(-kPi * bandwidth / kRate);
        const float theta = kTwoPi * std::min(hz, 0.45f * kRate) / kRate;
        c1 = 2 * r * std::cos(theta);
        c2 = -r * r;
        gain = (1 - r) * std::sqrt(1 - 2 * r * std::cos(2 * theta) + r * r);
    }
    float operator()(float x) {
        const float y = gain * x + c1 * y1 + c2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    float c1 = 0, c2 = 0, gain = 0, y1 = 0, y2 = 0;
};

// Peak level of a buffer.
inline float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

// Rounds to the nearest 16-bit sample (the value is already within range).
inline int16_t Round16(float x) { return static_cast<int16_t>(x >= 0 ? x + 0.5f : x - 0.5f); }

// exp(-t / tau) one sample at a time: the factor to multiply by per sample.
inline float DecayPerSample(float tau) { return std::exp(-1.0f / (tau * kRate)); }

// Scales a buffer so that its loudest sample sits at `peak` (below full scale) and converts
// to 16-bit. A silent buffer stays silent.
inline std::vector<int16_t> ToPcm16(std::vector<float>& x, float peak) {
    const float p = Peak(x);
    const float gain = p > 1e-9f ? std::min(peak, 0.98f) / p : 0.0f;
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = Round16(std::clamp(x[i] * gain, -1.0f, 1.0f) * 32767.0f);
    return out;
}

// Scales a buffer to a loudness (its RMS) and converts to 16-bit; the rare peaks above `knee`
// are rounded off smoothly so that nothing reaches `ceiling`. Voices of very different pitch
// come out equally loud this way, where scaling by the peak would leave the deep ones quiet.
inline std::vector<int16_t> ToPcm16Loudness(std::vector<float>& x, float rms, float knee, float ceiling) {
    double energy = 0;
    for (float v : x) energy += static_cast<double>(v) * v;
    const float actual = x.empty() ? 0.0f : static_cast<float>(std::sqrt(energy / static_cast<double>(x.size())));
    const float gain = actual > 1e-9f ? rms / actual : 0.0f;
    const float room = ceiling - knee;
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        float y = x[i] * gain;
        const float a = std::fabs(y);
        if (a > knee) y = std::copysign(knee + room * std::tanh((a - knee) / room), y);
        out[i] = Round16(std::clamp(y, -1.0f, 1.0f) * 32767.0f);
    }
    return out;
}

// Short fades at both ends, so that a clip starts and stops without a click.
inline void FadeEnds(std::vector<float>& x, float inSeconds = 0.004f, float outSeconds = 0.02f) {
    const size_t in = std::min(x.size() / 2, FramesFor(inSeconds));
    const size_t out = std::min(x.size() / 2, FramesFor(outSeconds));
    for (size_t i = 0; i < in; ++i) x[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Makes a loop of `frames` out of a bed rendered `frames + overlap` long: the extra tail is
// cross-faded into the head, so the end runs on into the start without a seam.
inline void FoldLoop(std::vector<float>& bed, size_t frames) {
    if (bed.size() <= frames) return;
    const size_t overlap = bed.size() - frames;
    for (size_t i = 0; i < overlap && i < frames; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(overlap);
        // Equal power: the bed is noise-like, its two halves uncorrelated.
        bed[i] = bed[i] * std::sqrt(w) + bed[frames + i] * std::sqrt(1 - w);
    }
    bed.resize(frames);
}

} // namespace audio
