// The platform clients a player uses on the desktop, installed for the whole window session:
// the local profile with its leaderboard store (beside the settings), house adverts, sharing to
// the clipboard, the review prompt, and opening the store's address with the system's handler.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/local/house_adverts.h"
#include "platform/local/leaderboard_store.h"
#include "platform/local/local_profile.h"
#include "platform/local/review_prompt.h"
#include "platform/local/share_toast.h"
#include "services/game_services_client.h"
#include "services/platform_services.h"
#include "services/review_flow.h"
#include "services/url_opener.h"

namespace sdl {

// Opens an address with SDL_OpenURL, which starts the system's handler without a shell. Only
// the store addresses the build carries are opened: anything else is refused and logged. A
// desktop has no handler for the store's market scheme, so the market address opens the same
// listing on the store's web site.
class SystemUrlOpener final : public UrlOpener {
public:
    // Quick taps on Review while the browser comes up would each open another tab: the page
    // opens once, and asking again within this many seconds of the last open does nothing more.
    static constexpr double kOnceWithin = 3;

    void OpenURL(std::string_view url) override;
    // Off: the address is checked and logged but nothing is started (a synthetic player).
    bool launches = true;
    // A clock in seconds for the above; empty: real time (a test sets its own).
    std::function<double()> now;

private:
    double lastOpen = -1e300;
};

// Puts a text on the clipboard (the video subsystem must be running).
bool CopyToClipboard(const std::string& text);

class DesktopServices {
public:
    // `leaderboardPath` empty: the leaderboards live in memory and sign-in is refused. `sharing`:
    // a share sheet of the front end's own (a browser's) instead of the clipboard. `vibrator`:
    // the phone's (Android's, a browser's); a desktop has none and nothing vibrates.
    DesktopServices(const std::string& leaderboardPath, local::HouseAdvertising::Outcome ads,
                    bool openAddresses = true, ShareSheet* sharing = nullptr, Vibrator* vibrator = nullptr);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;
    // The game goes to the background: the leaderboards' file alone holds every report.
    void Checkpoint() { store->Checkpoint(); }
    const local::LeaderboardStore& leaderboards() const { return *store; }

private:
    std::unique_ptr<local::LeaderboardStore> store;
    local::LocalProfile profile;
    local::HouseAdvertising advertising;
    local::ClipboardShare share;
    local::ReviewPrompt review;
    SystemUrlOpener opener;
    // Last: the clients outlive their installation.
    ScopedPlatformServices installed;
    ScopedGameServicesSignIn installedSignIn;
    ScopedReviewFlow installedReview;
    ScopedUrlOpener installedOpener;
};

} // namespace sdl
