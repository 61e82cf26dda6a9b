// Sign-in to the game services: the component the menu adds to its own object, the process-wide
// flag that play reads (signed in means online play: no score target, scores reported to the
// leaderboards) and the leaderboards' identifiers.
#pragma once
#include <functional>

#include "engine/object.h"
#include "services/build_settings.h"
#include "services/game_services_client.h"

// Activates the game-services client once per process and signs the player in for the menu.
class GooglePlayGamesManager : public engine::ComponentOf<GooglePlayGamesManager> {
public:
    // True after a successful sign-in, false after a failed one; lasts as long as the process.
    static inline bool isConnectedToGooglePlayServices = false;
    // The activated client; null until the first menu activates it (and again whenever another
    // client is installed).
    static inline GameServicesSignIn* platform = nullptr;
    // The menu's callback for the sign-in in progress.
    std::function<void()> startMenuCallBack;

    // Activates the client, unless that already happened in this process.
    void Start() override;
    // Starts a sign-in; `callBack` runs when it has an outcome, whatever it is.
    void Authenticate(std::function<void()> callBack);

    const char* TypeName() const override { return "GooglePlayGamesManager"; }

private:
    void AskClient();
    void ProcessAuthentication(SignInStatus status);
    bool authenticateWaiting = false;  // asked before this component started
};

// The shipped levels' leaderboards by name, as the game-services console issued them: the
// build's list, in level order (a new level needs no name here).
struct GPGSIds {
    static constexpr const char* leaderboard_eating_out = build_settings::kLevelLeaderboards[0];
    static constexpr const char* leaderboard_the_pools = build_settings::kLevelLeaderboards[1];
    static constexpr const char* leaderboard_the_zoo = build_settings::kLevelLeaderboards[2];
    static constexpr const char* leaderboard_the_job = build_settings::kLevelLeaderboards[3];
};
