// The advert's owner and the interstitial it keeps loaded. Failures of the advertising service
// are written to the log and otherwise ignored: a failed load leaves no advert for the rest of
// the process, a failure to open starts a new load.
#include "services/ads_manager.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "services/build_settings.h"
#include "services/platform_services.h"

using namespace engine;

// ---- AdsManager ----------------------------------------------------------------------------

void AdsManager::Awake() {
    if (AdsManager* live = Instance.Get(); live && live != this) {
        // The engine cannot take a single component off its object: the newcomer switches
        // itself off and never starts. The live one's object is already kept across loads.
        standsAside = true;
        enabled = false;
        return;
    }
    Instance = this;
}

void AdsManager::Start() {
    if (standsAside) return;
    // Moved out of its scene here rather than in Awake: Awake runs while the scene is still
    // waking its roots one by one, and taking a root out from under that walk would skip the
    // root after it.
    DontDestroyOnLoad(&gameObject());
    Weak<AdsManager> self(this);
    PlatformServices::Advertising().Initialize([self] {
        if (AdsManager* manager = self.Get()) manager->OnInitialized();
    });
}

void AdsManager::OnInitialized() {
    Log::Info("mobile ads intialized");
    if (!interstitial) interstitial = gameObject().AddComponent<Interstitial>();
}

void AdsManager::ShowInterstitial() {
    if (Interstitial* ad = interstitial.Get()) {
        ad->ShowAd();
        return;
    }
    Log::Error("No interestitial ad");
}

// ---- Interstitial --------------------------------------------------------------------------

Interstitial::Interstitial() : _adUnitId(build_settings::kAdvertUnitIdentifier) {}

void Interstitial::Awake() { LoadInterstitialAd(); }

void Interstitial::OnDestroy() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
}

void Interstitial::LoadInterstitialAd() {
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    const AdRequest request;
    Weak<Interstitial> self(this);
    PlatformServices::Advertising().LoadInterstitial(
        _adUnitId, request, [self](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            if (Interstitial* owner = self.Get()) {
                owner->OnLoaded(std::move(ad), std::move(error));
            } else if (ad) {
                ad->Destroy();  // nobody is left to show it
            }
        });
}

void Interstitial::OnLoaded(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
    if (!ad || error) {
        Log::Error("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : std::string()));
        if (ad) ad->Destroy();
        return;
    }
    Log::Info("Interstitial ad loaded with response : " + ad->ResponseInfo().value_or(std::string()));
    // Only one load runs at a time; should a second ever answer, the older advert goes.
    if (interstitialAd && interstitialAd != ad) interstitialAd->Destroy();
    interstitialAd = ad;
    RegisterReloadHandler(std::move(ad));
}

void Interstitial::RegisterReloadHandler(std::shared_ptr<InterstitialAd> ad) {
    // The handlers hold the component weakly and not the advert: the advert owns them.
    Weak<Interstitial> self(this);
    ad->OnAdFullScreenContentClosed = [self] {
        Log::Info("Interstitial Ad full screen content closed.");
        if (Interstitial* owner = self.Get()) owner->LoadInterstitialAd();  // releases the closed one first
    };
    ad->OnAdFullScreenContentFailed = [self](const AdError& error) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
        if (Interstitial* owner = self.Get()) owner->LoadInterstitialAd();
    };
}

void Interstitial::ShowAd() {
    if (interstitialAd && interstitialAd->CanShowAd()) {
        Log::Info("Showing interstitial ad.");
        interstitialAd->Show();
        return;
    }
    Log::Error("Interstitial ad is not ready yet.");
}
