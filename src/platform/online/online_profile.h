// The game services on a leaderboard service of our own (sneakypuff-server), for a window or a
// page given its address. Signing in makes this copy of the game a player there once (the id and
// token are kept in the online store; the token is a secret and never logged) and reuses it
// after; every level play's score goes out with the record of the play, through an outbox in the
// store, so that a score reported offline or refused for the moment is sent later, never lost
// and never counted twice (the service answers a record it has seen as it did before). The
// leaderboard display shows each level's top ten and the player's own rank.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "platform/online/online_store.h"
#include "platform/record/replay.h"
#include "services/game_services_client.h"
#include "services/platform_services.h"

namespace online {

struct HttpRequest {
    std::string method;  // "GET" or "POST"
    std::string path;    // "/v1/scores"
    std::string body;    // JSON; empty for a GET
    std::string token;   // sent as "Authorization: Bearer TOKEN" when not empty
};

struct HttpResponse {
    int status = 0;  // 0: no answer (no network, no service, a timeout)
    std::string body;
};

// How requests reach the service: the window's on a worker thread, the page's through fetch.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Sends one request; `done` hears its answer later, on the main thread.
    virtual void Send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
};

class OnlineProfile final : public GameServicesSignIn, public GameServicesClient {
public:
    static constexpr const char* kLeaderboards = "LeaderboardOverlay";
    static constexpr const char* kCloseLeaderboards = "CloseLeaderboardsBtn";
    static constexpr int kShownScores = 10;
    // After a send that got no answer, or a busy service's: the next try waits this long.
    static constexpr double kRetrySeconds = 30;

    // `service` names the service in the store (its address); `currentPlay` gives the record of
    // the play whose score is being reported.
    OnlineProfile(std::string service, OnlineStore& store, HttpTransport& http,
                  std::function<std::optional<PlayRecord>()> currentPlay);

    void EnableDebugLog(bool enabled) override { debugLog = enabled; }
    void Activate() override;
    void Authenticate(std::function<void(SignInStatus)> done) override;
    void ShowLeaderboardUI() override;
    void ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) override;

    /// Sends the outbox, one report at a time, oldest first, unless a send is on its way.
    void Flush();

private:
    void Sent(int64_t id, const HttpResponse& response);
    void RetryLater();

    std::string service;
    OnlineStore& store;
    HttpTransport& http;
    std::function<std::optional<PlayRecord>()> currentPlay;
    bool debugLog = false;
    bool sending = false;
    bool retryWaiting = false;
    engine::Weak<engine::GameObject> board;
    std::shared_ptr<char> alive = std::make_shared<char>();
};

} // namespace online
