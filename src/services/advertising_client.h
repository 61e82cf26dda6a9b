// The advertising client that interstitial adverts go through: initialise, load an advert for a
// unit identifier, and the loaded advert's handle (can it be shown, show, release, its response
// information, and the two events of its full-screen content). Every answer arrives later, on
// the engine's main thread. The platform installs the client (platform_services.h).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What went wrong with a load or a showing, as the client describes it.
struct AdError {
    std::string message;
    const std::string& ToString() const { return message; }
};

// An advert request. The game asks for the default one, with no extras.
struct AdRequest {};

// One loaded interstitial advert. The game holds it while it is ready and releases it when it
// has been closed, has failed to open, or is replaced.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual bool CanShowAd() const = 0;
    // Puts the advert on screen; one of the two events below follows.
    virtual void Show() = 0;
    // Releases the advert; it is never shown again and fires no more events.
    virtual void Destroy() = 0;
    // The service's response information in text form; none when it gave none.
    virtual std::optional<std::string> ResponseInfo() const = 0;

    // Attached by the game after a load.
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;

    // For clients: fire an event. A handler may release the advert and drop the game's last
    // reference to it, so each runs from a copy while `ad` keeps the advert alive.
    static void NotifyClosed(std::shared_ptr<InterstitialAd> ad);
    static void NotifyFailedToOpen(std::shared_ptr<InterstitialAd> ad, AdError error);
};

// The load's answer: an advert, or none with (usually) an error.
using InterstitialLoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

class AdvertisingClient {
public:
    virtual ~AdvertisingClient() = default;
    // Starts the client; `done` runs once it is ready. Calling it again is harmless.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void LoadInterstitial(std::string_view adUnitId, const AdRequest& request, InterstitialLoadCallback done) = 0;
};
