// The interstitial advert that follows a lost play. AdsManager is the one object that survives
// scene loads: it starts the advertising client and, once that is ready, adds the Interstitial
// that keeps one advert loaded, shows it on request and loads the next after each showing.
#pragma once
#include <memory>
#include <string>

#include "engine/object.h"
#include "services/advertising_client.h"

class Interstitial;

// The advert's owner, one per process. The menu scene places it (it is the first scene, so the
// object exists before the first game over); a run that starts in a level makes one first.
class AdsManager : public engine::ComponentOf<AdsManager> {
public:
    static inline engine::Weak<AdsManager> Instance;
    // Added once the advertising client has initialised.
    engine::Weak<Interstitial> interstitial;

    // The first one alive becomes Instance; any later one (the menu loaded again) stands aside.
    void Awake() override;
    // Keeps the object across scene loads and initialises the client.
    void Start() override;
    // Asked for by the level controllers' LoadAdvertisment after a lost play.
    void ShowInterstitial();

    const char* TypeName() const override { return "AdsManager"; }

private:
    void OnInitialized();
    bool standsAside = false;
};

// Keeps one interstitial advert loaded for the advert unit of the build. Added at run time to
// the AdsManager's object; lives as long as it.
class Interstitial : public engine::ComponentOf<Interstitial> {
public:
    std::string _adUnitId;  // the build's advert unit identifier
    std::shared_ptr<InterstitialAd> interstitialAd;  // none while loading, or after a failed load

    Interstitial();
    // Starts the first load.
    void Awake() override;
    // Releases the advert held, if any.
    void OnDestroy() override;
    void ShowAd();

    const char* TypeName() const override { return "Interstitial"; }

private:
    void LoadInterstitialAd();
    void RegisterReloadHandler(std::shared_ptr<InterstitialAd> ad);
    void OnLoaded(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error);
};
