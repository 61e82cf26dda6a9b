// A session that plays online: the leaderboard service at `address` is the game services (sign
// in, scores with their records, the leaderboard display) for as long as this lives, laid over
// the ones installed before (the local profile's adverts, sharing and the rest stay). Its store
// sits beside the settings; requests go the front end's way (the window's ThreadedHttp, the
// page's fetch).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/online/online_profile.h"
#include "platform/online/online_store.h"
#include "platform/record/play_recorder.h"

namespace sdl {

class OnlineSession {
public:
    // `service`: the address the transport sends to, without a trailing slash.
    OnlineSession(const std::string& service, const std::string& settingsPath, std::unique_ptr<online::HttpTransport> http,
                  std::function<PlayRecorder*()> recorder);
    ~OnlineSession();
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    /// The store's file alone holds everything (the game goes to the background).
    void Checkpoint() { store->Checkpoint(); }
    online::OnlineProfile& profile() { return *profile_; }

private:
    struct Parts;
    std::unique_ptr<online::OnlineStore> store;
    std::unique_ptr<online::HttpTransport> http;
    std::unique_ptr<online::OnlineProfile> profile_;
    std::unique_ptr<Parts> installed;  // last: the clients outlive their installation
};

} // namespace sdl
