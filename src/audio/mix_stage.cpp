// Channel fades, ducking, the leveller, the output limiter and the output's fade.
#include "audio/mix_stage.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

void ChannelShape::Start(float g, bool ducks, bool levelledChannel) {
    level.store(g);
    ducking.store(ducks);
    levelling.store(levelledChannel);
    target.store(1);
    silent.store(false);
    starts.fetch_add(1);
}

void ChannelShape::Process(int16_t* samples, size_t frames, int channels, int rate, float duckTarget, LevelBus* bus) {
    const uint32_t s = starts.load();
    const bool levels = levelling.load();
    if (s != seenStarts) {
        // A new sound on this channel rises from silence at its own gain.
        seenStarts = s;
        env = 0;
        gain = level.load();
        duck = ducking.load() ? duckTarget : 1.0f;
        levelled = levels && bus ? bus->gain : 1.0f;
    }
    const float to = target.load();
    const float step = 1.0f / (kFadeSeconds * static_cast<float>(rate));
    const float goal = level.load();
    const float towardGain = 1 - std::exp(-1.0f / (0.01f * static_cast<float>(rate)));
    const float duckGoal = ducking.load() ? duckTarget : 1.0f;
    // Down quickly when a voice starts, back up gently after it.
    const float towardDuck =
        1 - std::exp(-1.0f / ((duckGoal < duck ? 0.03f : 0.25f) * static_cast<float>(rate)));
    const float levelGoal = levels && bus ? bus->gain : 1.0f;
    float* heard = nullptr;
    if (levels && bus && bus->sum) {
        if (bus->buffer != seenBuffer) {
            seenBuffer = bus->buffer;
            busAt = 0;
        }
        heard = bus->sum;
    }
    const float toBus = 1.0f / (32768.0f * kMixHeadroom * static_cast<float>(std::max(1, channels)));
    for (size_t i = 0; i < frames; ++i) {
        env = to > env ? std::min(to, env + step) : std::max(to, env - step);
        gain += towardGain * (goal - gain);
        duck += towardDuck * (duckGoal - duck);
        levelled += towardGain * (levelGoal - levelled);
        const float k = env * gain * duck * kMixHeadroom;
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            int16_t& v = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const float y = static_cast<float>(v) * k;
            sum += y;
            v = static_cast<int16_t>(std::lrint(std::clamp(y * levelled, -32768.0f, 32767.0f)));
        }
        // The leveller hears the channel before its own gain, or it would chase itself.
        if (heard && busAt < bus->frames) heard[busAt++] += sum * toBus;
    }
    silent.store(to == 0 && env == 0);
}

Leveller::Leveller(int rate)
    : towardPower(1 - std::exp(-1.0f / (0.4f * static_cast<float>(rate)))),
      towardGain(1 - std::exp(-1.0f / (1.5f * static_cast<float>(rate)))),
      towardLow(1 - std::exp(-6.2831853f * 150.0f / static_cast<float>(rate))),
      towardMid(1 - std::exp(-6.2831853f * 1500.0f / static_cast<float>(rate))) {}

void Leveller::Measure(const float* x, size_t frames) {
    constexpr float kQuiet = 0.0056f;  // -45 dBFS: below this, nothing to level
    float g = gain.load();
    for (size_t i = 0; i < frames; ++i) {
        // Heard loudness rather than power: the lows count less and the presence more, much as
        // a loudness meter weighs them (a bright zoo is louder than its RMS says).
        const float mono = x[i];
        lowBand += towardLow * (mono - lowBand);
        midBand += towardMid * (mono - midBand);
        const float weighted = (mono - lowBand) + 0.6f * (mono - midBand);
        power += towardPower * (weighted * weighted - power);
        const float rms = std::sqrt(power);
        // Only ever down, and back up to 1 as the pile-up thins out; over silence it waits.
        if (rms > kQuiet) g += towardGain * (std::clamp(kLevelTarget / rms, kLevelCut, 1.0f) - g);
    }
    gain.store(g);
}

void OutputFade::Process(int16_t* samples, size_t frames, int channels, int rate) {
    const float to = target.load();
    if (to == env) {
        if (env == 0) std::fill(samples, samples + frames * static_cast<size_t>(channels), int16_t{0});
        silent.store(env == 0);
        return;
    }
    const float step = 1.0f / (kOutputFadeSeconds * static_cast<float>(rate));
    for (size_t i = 0; i < frames; ++i) {
        env = to > env ? std::min(to, env + step) : std::max(to, env - step);
        for (int c = 0; c < channels; ++c) {
            int16_t& v = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            v = static_cast<int16_t>(std::lrint(static_cast<float>(v) * env));
        }
    }
    silent.store(env == 0);
}

Limiter::Limiter(int rate, int ch, float makeupGain, float ceilingLevel)
    : channels(std::max(1, ch)), makeup(makeupGain), ceiling(ceilingLevel),
      release(1 - std::exp(-1.0f / (0.08f * static_cast<float>(rate)))),
      // About 2 ms of look-ahead at any rate.
      window(static_cast<size_t>(std::max(8, rate / 500))),
      delay(window * static_cast<size_t>(channels)), needed(window, 1.0f), smooth(window, 1.0f),
      sum(static_cast<double>(window)) {
    history.assign(kTaps * static_cast<size_t>(channels), 0.0f);
    entering.assign(static_cast<size_t>(channels), 0.0f);
    for (int f = 0; f < 3; ++f) {
        const double frac = 0.25 * (f + 1);
        for (size_t k = 0; k < kTaps; ++k) {
            // Tap k is the frame k - (kTaps / 2 - 1) from the one the point follows.
            const double x = static_cast<double>(k) - (kTaps / 2.0 - 1) - frac;
            const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            const double hann = 0.5 + 0.5 * std::cos(kPi * x / (kTaps / 2.0));
            taps[f][k] = static_cast<float>(sinc * hann);
        }
    }
}

float Limiter::Peak(size_t c) const {
    const size_t width = static_cast<size_t>(channels);
    auto at = [&](size_t k) { return history[((historyAt + k) % kTaps) * width + c]; };  // k = 0 the oldest
    float peak = std::fabs(at(kTaps / 2 - 1));
    for (const auto& f : taps) {
        float v = 0;
        for (size_t k = 0; k < kTaps; ++k) v += f[k] * at(k);
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

void Limiter::Process(float* x, size_t frames) {
    const size_t width = static_cast<size_t>(channels);
    for (size_t i = 0; i < frames; ++i) {
        float* frame = x + i * width;
        // The frame goes through a short history first, so that the peaks after it are known.
        float peak = 0;
        for (size_t c = 0; c < width; ++c) {
            history[historyAt * width + c] = frame[c] * makeup;
        }
        historyAt = (historyAt + 1) % kTaps;
        for (size_t c = 0; c < width; ++c) {
            entering[c] = history[((historyAt + kTaps / 2 - 1) % kTaps) * width + c];
            peak = std::max(peak, Peak(c));
        }
        needed[at] = peak > ceiling ? ceiling / peak : 1.0f;
        // The least gain any frame still in the window needs, released slowly once it has
        // gone by; then averaged over the window, which keeps every frame in it under the
        // ceiling when it comes out (the average of values none above its need).
        const float least = *std::min_element(needed.begin(), needed.end());
        released = least < released ? least : released + release * (least - released);
        sum += static_cast<double>(released) - smooth[at];
        smooth[at] = released;
        const float g = static_cast<float>(sum / static_cast<double>(window));
        // Out comes the frame that went in a window ago.
        const size_t out = (at + 1) % window;
        for (size_t c = 0; c < width; ++c) {
            const float delayed = delay[out * width + c];
            delay[at * width + c] = entering[c];
            frame[c] = std::clamp(delayed * g, -ceiling, ceiling);
        }
        at = out;
    }
}

void Limiter::Process(int16_t* samples, size_t frames) {
    std::vector<float>& buffer = scratch;  // sized once: the audio thread should not allocate
    buffer.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<float>(samples[i]) / 32768.0f;
    Process(buffer.data(), frames);
    for (size_t i = 0; i < buffer.size(); ++i) samples[i] = static_cast<int16_t>(std::lrint(buffer[i] * 32767.0f));
}

} // namespace audio
