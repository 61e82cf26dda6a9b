// Synthesis of the placeholder tones. Quiet on purpose: they mark when and how long a sound
// plays, and must not tire the ear over a long play.
#include "platform/sdl/tone.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/front_end_hints.h"

namespace sdl {
namespace {

bool Has(std::string_view name, std::string_view word) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(word) != std::string::npos;
}

using Voice = engine::ToneVoice;

// The game's words in clip names pick the voice (engine::GameFrontEnd); anything else chimes.
Voice VoiceOf(std::string_view name) {
    for (const engine::ToneWords& words : engine::GameFrontEnd().toneWords)
        if (Has(name, words.word)) return words.voice;
    return Voice::Chime;
}

} // namespace

std::vector<int16_t> PlaceholderPcm(std::string_view clipName, float seconds, int sampleRate, int channels) {
    const uint32_t samples = seconds > 0 ? static_cast<uint32_t>(std::llround(static_cast<double>(seconds) * sampleRate)) : 0;
    channels = std::max(1, channels);
    std::vector<int16_t> out(static_cast<size_t>(samples) * static_cast<size_t>(channels));

    uint32_t h = 2166136261u;
    for (unsigned char c : clipName) h = (h ^ c) * 16777619u;
    const Voice voice = VoiceOf(clipName);
    // Even whole hertz: a second holds whole cycles of the pitch and of its fifth.
    const double base = 2.0 * static_cast<double>((voice == Voice::Buzz     ? 35 + h % 20
                                                   : voice == Voice::Speech ? 90 + h % 80
                                                   : voice == Voice::Loop   ? 55 + h % 30
                                                                            : 220 + h % 220));
    const double amplitude = voice == Voice::Loop ? 0.05 : 0.14;
    constexpr double kTau = 6.283185307179586;
    // Every voice but the chime repeats each second exactly (whole cycles of its pitch and of
    // its flutter), so one second is made and then repeated to the clip's length.
    const uint32_t made = voice == Voice::Chime ? samples : std::min<uint32_t>(samples, static_cast<uint32_t>(sampleRate));
    const size_t width = static_cast<size_t>(channels);
    double phase = 0;
    for (uint32_t i = 0; i < made; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double f = base, v = 0;
        switch (voice) {
        case Voice::Buzz:  // a wobbling buzz: a square-ish wave whose pitch flutters
            f = base * (1 + 0.25 * std::sin(kTau * 9 * t));
            v = std::tanh(3 * std::sin(phase));
            break;
        case Voice::Speech:  // syllables: the pitch glides and the loudness pulses
            f = base * (1 + 0.15 * std::sin(kTau * 3 * t));
            v = std::sin(phase) * (0.6 + 0.4 * std::sin(kTau * 4 * t));
            break;
        case Voice::Loop:  // a hum with its fifth
            v = 0.7 * std::sin(phase) + 0.3 * std::sin(phase * 1.5);
            break;
        case Voice::Chime:  // a plucked note that dies away
            v = std::sin(phase) * std::exp(-3 * t / std::max(0.05, static_cast<double>(seconds)));
            break;
        }
        phase += kTau * f / sampleRate;
        const auto sample = static_cast<int16_t>(std::lround(std::clamp(v * amplitude, -1.0, 1.0) * 32767));
        for (size_t c = 0; c < width; ++c) out[i * width + c] = sample;
    }
    // The rest of a long clip repeats the first second, block by block.
    for (size_t done = made; done < samples;) {
        const size_t n = std::min<size_t>(made, samples - done);
        std::copy_n(out.begin(), n * width, out.begin() + static_cast<std::ptrdiff_t>(done * width));
        done += n;
    }
    // Short fades at both ends; a loop has none, so that it joins up without a click.
    if (voice != Voice::Loop) {
        const size_t fade = std::min<size_t>(static_cast<size_t>(0.008 * sampleRate), samples / 2);
        for (size_t i = 0; i < fade; ++i) {
            const double k = static_cast<double>(i) / static_cast<double>(fade);
            for (size_t c = 0; c < width; ++c) {
                int16_t& head = out[i * width + c];
                int16_t& tail = out[(samples - 1 - i) * width + c];
                head = static_cast<int16_t>(head * k);
                tail = static_cast<int16_t>(tail * k);
            }
        }
    }
    return out;
}

} // namespace sdl
