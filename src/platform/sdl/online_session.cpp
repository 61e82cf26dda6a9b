/*
 * Builds the store, then the profile on top of it and the transport, then the installation that
 * puts the profile in place; teardown runs in reverse.
 */
#include "platform/sdl/online_session.h"

#include "services/platform_services.h"

namespace sdl {

struct OnlineSession::Parts {
    explicit Parts(online::OnlineProfile& profile)
        : services(Layered(profile)), signIn(profile) {}
    static PlatformServices Layered(online::OnlineProfile& profile) {
        PlatformServices layered = PlatformServices::Installed();
        layered.gameServices = &profile;
        return layered;
    }
    // Members initialise in this order and are destroyed in reverse, so `signIn` goes before
    // `services`.
    ScopedPlatformServices services;
    ScopedGameServicesSignIn signIn;
};

OnlineSession::OnlineSession(const std::string& service, const std::string& settingsPath,
                             std::unique_ptr<online::HttpTransport> transport, std::function<PlayRecorder*()> recorder)
    : http(std::move(transport)) {
    const std::string path = online::OnlineStorePathBeside(settingsPath);
    store = path.empty() ? online::OnlineStore::InMemory() : online::OnlineStore::Open(path);
    // The recorder is looked up at each call, not once here; no callback or a null recorder gives
    // nullopt.
    profile_ = std::make_unique<online::OnlineProfile>(service, *store, *http, [recorder] {
        PlayRecorder* playing = recorder ? recorder() : nullptr;
        return playing ? playing->CurrentPlay() : std::nullopt;
    });
    installed = std::make_unique<Parts>(*profile_);
}

OnlineSession::~OnlineSession() {
    // The profile was given references to `*http` and `*store`, so it goes before both; the store
    // goes last, after this body.
    installed.reset();
    profile_.reset();
    http.reset();  // the window's worker ends here; an answer still on its way is dropped
}

} // namespace sdl
