// The vibrator of a browser page, through the Vibration API (navigator.vibrate). The API takes a
// pattern that starts with a vibration and alternates pause and vibration, has no amplitudes and
// no repeat: Android's timings (off first) and amplitudes become that pattern with the same
// durations, amplitudes only telling a vibration (not 0) from a pause, and a repeated tail is
// the page's to play again until cancelled. Where the browser has no vibration nothing happens.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "services/platform_services.h"

namespace local {

// What the page is asked to play: `once`, then `again` over and over (none: once only).
struct BrowserVibration {
    std::vector<int64_t> once;
    std::vector<int64_t> again;
    bool operator==(const BrowserVibration&) const = default;
};

// Android's segments (timings alternate off and on, or `amplitudes` 0 for off) as the browser's
// pattern; `repeat` as Android's, an index into the timings (out of range: played once).
BrowserVibration ToBrowserVibration(const std::vector<int64_t>& timings, const std::vector<int32_t>* amplitudes,
                                    int32_t repeat);

class BrowserVibrator final : public Vibrator {
public:
    struct Page {
        std::function<bool()> hasVibration;  // navigator.vibrate is there
        std::function<void(const BrowserVibration&)> vibrate;
        std::function<void()> cancel;
    };
    explicit BrowserVibrator(Page page);

    void CreateOneShot(int64_t milliseconds) override;
    void CreateOneShot(int64_t milliseconds, int32_t amplitude) override;
    void CreateWaveform(std::vector<int64_t> timings, int32_t repeat) override;
    void CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) override;
    bool HasVibrator() override;
    bool HasAmplituideControl() override { return false; }
    void Cancel() override;
    // As a key press's tick on a phone.
    void HapticFeedback() override;

    static constexpr int64_t kHapticMilliseconds = 10;

private:
    void Play(const BrowserVibration& vibration);
    Page page;
};

} // namespace local
