// The game services on the desktop: a local profile. Signing in asks the player in an in-game
// dialog ("Sign in" / "Cancel"); scores go to the local leaderboard store; the leaderboard
// display is an in-game overlay with each level's best scores. A store that cannot be written
// to makes every sign-in answer InternalError, so the game stays in story play.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/object.h"
#include "platform/local/leaderboard_store.h"
#include "services/game_services_client.h"
#include "services/platform_services.h"

namespace local {

class LocalProfile final : public GameServicesSignIn, public GameServicesClient {
public:
    // Object names of what it shows, for scripts and tests.
    static constexpr const char* kSignInDialog = "SignInDialog";
    static constexpr const char* kSignInButton = "SignInBtn";
    static constexpr const char* kCancelButton = "CancelSignInBtn";
    static constexpr const char* kLeaderboards = "LeaderboardOverlay";
    static constexpr const char* kCloseLeaderboards = "CloseLeaderboardsBtn";
    // How many of each level's best scores the display lists.
    static constexpr int kShownScores = 5;

    explicit LocalProfile(LeaderboardStore& store);

    void EnableDebugLog(bool enabled) override { debugLog = enabled; }
    void Activate() override;
    void Authenticate(std::function<void(SignInStatus)> done) override;
    void ShowLeaderboardUI() override;
    void ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) override;

private:
    void Answer(SignInStatus status);

    LeaderboardStore& store;
    bool debugLog = false;
    std::function<void(SignInStatus)> waiting;
    engine::Weak<engine::GameObject> dialog;
    engine::Weak<engine::GameObject> board;
    std::shared_ptr<char> alive = std::make_shared<char>();
};

} // namespace local
