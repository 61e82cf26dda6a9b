// The process-wide set of platform clients, the do-nothing clients that stand in for any that
// is not installed, and the advert's event firing.
#include "services/platform_services.h"

namespace {

// ReportScore drops `done` uncalled, so a caller must not hold up its own progress until the
// answer arrives.
class NoGameServices final : public GameServicesClient {
public:
    void ReportScore(int64_t, std::string_view, std::function<void(bool)>) override {}
};
// Never finishes initialising, so the game never holds an advert.
class NoAdvertising final : public AdvertisingClient {
public:
    void Initialize(std::function<void()>) override {}
    // The load callback is dropped too: a caller hears neither success nor failure.
    void LoadInterstitial(std::string_view, const AdRequest&, InterstitialLoadCallback) override {}
};
class NoShareSheet final : public ShareSheet {
public:
    void ShareText(std::string_view) override {}
};

// A desktop has no vibrator: nothing vibrates, and nobody is told otherwise.
class NoVibrator final : public Vibrator {
public:
    void CreateOneShot(int64_t) override {}
    void CreateOneShot(int64_t, int32_t) override {}
    void CreateWaveform(std::vector<int64_t>, int32_t) override {}
    void CreateWaveform(std::vector<int64_t>, std::vector<int32_t>, int32_t) override {}
    bool HasVibrator() override { return false; }
    bool HasAmplituideControl() override { return false; }
    void Cancel() override {}
    void HapticFeedback() override {}
};

// Holds borrowed pointers, all null at start; the accessors below test them on each call, so a
// client can be swapped at run time.
PlatformServices installed;

} // namespace

// Taking the pointer by value keeps the advert alive while its handler runs, even if the handler
// lets go of the owner's reference.
void InterstitialAd::NotifyClosed(std::shared_ptr<InterstitialAd> ad) {
    if (!ad) return;
    // The handler is copied before the call, so it may replace or clear the advert's own callback
    // without destroying the function being run.
    std::function<void()> handler = ad->OnAdFullScreenContentClosed;
    if (handler) handler();
}

void InterstitialAd::NotifyFailedToOpen(std::shared_ptr<InterstitialAd> ad, AdError error) {
    if (!ad) return;
    std::function<void(const AdError&)> handler = ad->OnAdFullScreenContentFailed;
    if (handler) handler(error);
}

// Each client falls back on its own: a set with only a vibrator still gets the do-nothing score
// client here. A reference kept across an Install goes on naming the old client.
GameServicesClient& PlatformServices::GameServices() {
    static NoGameServices none;
    return installed.gameServices ? *installed.gameServices : none;
}

AdvertisingClient& PlatformServices::Advertising() {
    static NoAdvertising none;
    return installed.advertising ? *installed.advertising : none;
}

ShareSheet& PlatformServices::Sharing() {
    static NoShareSheet none;
    return installed.shareSheet ? *installed.shareSheet : none;
}

Vibrator& PlatformServices::Vibration() {
    static NoVibrator none;
    return installed.vibrator ? *installed.vibrator : none;
}

const PlatformServices& PlatformServices::Installed() { return installed; }
// Replaces the whole set: a field left null in `services` drops the client installed before
// instead of keeping it.
void PlatformServices::Install(const PlatformServices& services) { installed = services; }

// `previous` is copied in the initialiser, before the body overwrites the set. Nested scopes must
// end in reverse order, or an outer set is put back too early.
ScopedPlatformServices::ScopedPlatformServices(const PlatformServices& services) : previous(installed) {
    installed = services;
}
ScopedPlatformServices::~ScopedPlatformServices() { installed = previous; }
