// The recording platform clients that simulate and tests use: every call becomes a "service"
// line of the trace being recorded, and nothing reaches the outside world.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "services/platform_services.h"

// {"op":"reportScore","leaderboard":id,"score":N}; the report always goes through.
class RecordingGameServices final : public GameServicesClient {
public:
    void ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) override;
};

// {"op":"initialize"}, {"op":"loadInterstitial","adUnitId":id}; the advert handed out records
// {"op":"canShowAd","answer":b}, {"op":"showInterstitial"} and {"op":"destroyInterstitial"}.
// Answers (initialised, loaded, failed to open) come in the next frame's input step, or are held
// until ReleaseHeld while `holdAnswers` is set. A shown advert stays on screen until CloseShown.
class RecordingAdvertising final : public AdvertisingClient {
public:
    enum class Outcome { Ok, FailLoad, FailOpen };

    RecordingAdvertising();
    void Initialize(std::function<void()> done) override;
    void LoadInterstitial(std::string_view adUnitId, const AdRequest& request, InterstitialLoadCallback done) override;

    // The player closes the advert on screen: its closed event fires at once. False when no
    // advert is on screen.
    bool CloseShown();
    bool AdOnScreen() const;
    // Delivers the held answers in the order they were made; returns how many.
    int ReleaseHeld();

    Outcome outcome = Outcome::Ok;  // fail-load: every load fails; fail-open: every showing fails
    bool holdAnswers = false;
    int loads = 0;
    int shows = 0;

private:
    class Ad;
    void Later(std::function<void()> answer);

    std::shared_ptr<char> alive = std::make_shared<char>();  // answers queued in the engine check it
    std::vector<std::function<void()>> held;
    std::weak_ptr<Ad> onScreen;
};

// {"op":"share","text":text}
class RecordingShareSheet final : public ShareSheet {
public:
    void ShareText(std::string_view text) override;
};

// {"op":"vibrateOneShot","milliseconds":N[,"amplitude":A]},
// {"op":"vibrateWaveform","timings":[...][,"amplitudes":[...]],"repeat":R}, {"op":"cancelVibration"},
// {"op":"hapticFeedback"}, {"op":"hasVibrator","answer":true}, {"op":"hasAmplitudeControl","answer":true}:
// a phone's vibrator, with amplitude control.
class RecordingVibrator final : public Vibrator {
public:
    void CreateOneShot(int64_t milliseconds) override;
    void CreateOneShot(int64_t milliseconds, int32_t amplitude) override;
    void CreateWaveform(std::vector<int64_t> timings, int32_t repeat) override;
    void CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) override;
    bool HasVibrator() override;
    bool HasAmplituideControl() override;
    void Cancel() override;
    void HapticFeedback() override;
};

// All of them, installed as the process's clients for the lifetime of this object.
class RecordingServices {
public:
    RecordingServices();
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    RecordingGameServices gameServices;
    RecordingAdvertising advertising;
    RecordingShareSheet shareSheet;
    RecordingVibrator vibrator;

private:
    ScopedPlatformServices installed;  // last: the clients outlive their installation
};
