#include "platform/local/browser_vibrator.h"

#include <algorithm>
#include <utility>

namespace local {
namespace {

// Segments from `first` on: on or off, for so long. The browser's pattern has even places for
// vibrations and odd ones for pauses, so one that begins with a pause begins with a vibration of 0.
std::vector<int64_t> Pattern(const std::vector<int64_t>& timings, const std::vector<int32_t>* amplitudes,
                             size_t first) {
    std::vector<int64_t> out;
    for (size_t i = first; i < timings.size(); ++i) {
        const bool on = amplitudes ? i < amplitudes->size() && (*amplitudes)[i] != 0 : i % 2 == 1;
        const int64_t ms = std::max<int64_t>(0, timings[i]);
        if (ms == 0) continue;  // nothing to feel, and the joins stay right without it
        if (out.empty() && !on) out.push_back(0);
        const bool lastOn = out.size() % 2 == 1;
        if (!out.empty() && on == lastOn)
            out.back() += ms;
        else
            out.push_back(ms);
    }
    return out;
}

} // namespace

BrowserVibration ToBrowserVibration(const std::vector<int64_t>& timings, const std::vector<int32_t>* amplitudes,
                                    int32_t repeat) {
    BrowserVibration v;
    v.once = Pattern(timings, amplitudes, 0);
    if (repeat >= 0 && static_cast<size_t>(repeat) < timings.size()) v.again = Pattern(timings, amplitudes, repeat);
    return v;
}

BrowserVibrator::BrowserVibrator(Page p) : page(std::move(p)) {}

bool BrowserVibrator::HasVibrator() { return page.hasVibration && page.hasVibration(); }

void BrowserVibrator::Play(const BrowserVibration& vibration) {
    if (HasVibrator() && page.vibrate) page.vibrate(vibration);
}

void BrowserVibrator::CreateOneShot(int64_t milliseconds) { Play({{std::max<int64_t>(0, milliseconds)}, {}}); }
// The Vibration API has no amplitude.
void BrowserVibrator::CreateOneShot(int64_t milliseconds, int32_t) { CreateOneShot(milliseconds); }

void BrowserVibrator::CreateWaveform(std::vector<int64_t> timings, int32_t repeat) {
    Play(ToBrowserVibration(timings, nullptr, repeat));
}

void BrowserVibrator::CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) {
    Play(ToBrowserVibration(timings, &amplitudes, repeat));
}

void BrowserVibrator::Cancel() {
    if (HasVibrator() && page.cancel) page.cancel();
}

void BrowserVibrator::HapticFeedback() { CreateOneShot(kHapticMilliseconds); }

} // namespace local
