// The desktop's clients and the two of them that need SDL: the clipboard and the URL handler.
#include "platform/sdl/desktop_services.h"

#include <SDL.h>

#include "engine/log.h"
#include "services/build_settings.h"

namespace sdl {

void SystemUrlOpener::OpenURL(std::string_view url) {
    if (url != build_settings::StoreMarketAddress() && url != build_settings::StoreListingAddress()) {
        engine::Log::Error("Refused to open an address that is not the game's store page");
        return;
    }
    // Past the check above, url is one of the two store addresses, so this is the listing either
    // way. The std::string also supplies the terminating null that SDL_OpenURL needs and a
    // string_view does not promise.
    const std::string address =
        url == build_settings::StoreMarketAddress() ? build_settings::StoreListingAddress() : std::string(url);
    const double at = now ? now() : static_cast<double>(SDL_GetTicks64()) / 1000;
    // With an open at 10.0, a request at 12.9 is dropped and one at 13.0 goes through. A dropped
    // request leaves lastOpen alone, so repeated taps don't prolong the wait.
    if (at - lastOpen < kOnceWithin) {
        engine::Log::Info("Already opening " + address);
        return;
    }
    // Set before the launch is tried, so a failed or synthetic open also starts the wait.
    lastOpen = at;
    if (!launches) {
        engine::Log::Info("Not opening " + address + " (synthetic player)");
        return;
    }
    if (SDL_OpenURL(address.c_str()) != 0)
        engine::Log::Error("Cannot open " + address + ": " + SDL_GetError());
}

bool CopyToClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

namespace {
std::unique_ptr<local::LeaderboardStore> OpenLeaderboards(const std::string& path) {
    return path.empty() ? local::LeaderboardStore::InMemory() : local::LeaderboardStore::Open(path);
}
} // namespace

// Members are built in the header's declaration order, not this list's: store must stay declared
// before profile, which is constructed from it.
DesktopServices::DesktopServices(const std::string& leaderboardPath, local::HouseAdvertising::Outcome ads,
                                 bool openAddresses, ShareSheet* sharing, Vibrator* vibrator)
    : store(OpenLeaderboards(leaderboardPath)),
      profile(*store),
      advertising(ads),
      share(CopyToClipboard),
      installed(PlatformServices{.gameServices = &profile, .advertising = &advertising, .shareSheet = sharing ? sharing : &share,
                                 .vibrator = vibrator}),
      installedSignIn(profile),
      installedReview(review),
      installedOpener(opener) {
    opener.launches = openAddresses;
}

} // namespace sdl
