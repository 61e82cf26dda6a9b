// The game-services client's activation and the sign-in with its outcome: the caller hears of
// it first, then the signed-in flag is set and, on success, the leaderboards open.
#include "services/google_play_games_manager.h"

#include <string>
#include <utility>

#include "engine/log.h"

using namespace engine;

void GooglePlayGamesManager::Start() {
    if (!platform) {  // else the menu is loaded again: the client is active already
        GameServicesSignIn& client = GameServicesSignIn::Current();
        client.EnableDebugLog(true);
        Log::Info("Google Play Games: activating the platform");
        client.Activate();
        platform = &client;
    }
    if (authenticateWaiting) {
        authenticateWaiting = false;
        AskClient();
    }
}

void GooglePlayGamesManager::Authenticate(std::function<void()> callBack) {
    startMenuCallBack = std::move(callBack);
    // The client signs in only once it is active, which happens when this component starts.
    if (!started) {
        authenticateWaiting = true;
        return;
    }
    AskClient();
}

void GooglePlayGamesManager::AskClient() {
    Weak<GooglePlayGamesManager> self(this);
    GameServicesSignIn::Current().Authenticate([self](SignInStatus status) {
        if (GooglePlayGamesManager* manager = self.Get()) manager->ProcessAuthentication(status);
    });
}

void GooglePlayGamesManager::ProcessAuthentication(SignInStatus status) {
    // The menu gets its buttons back whatever the outcome. Taken out first: the callback may
    // start another sign-in.
    std::function<void()> callBack = std::move(startMenuCallBack);
    startMenuCallBack = nullptr;
    if (callBack) callBack();
    if (status == SignInStatus::Success) {
        Log::Info("Google Play Games: signed in");
        isConnectedToGooglePlayServices = true;
        GameServicesSignIn::Current().ShowLeaderboardUI();
    } else {
        Log::Info("Google Play Games: sign-in failed: " + std::string(SignInStatusName(status)));
        isConnectedToGooglePlayServices = false;
    }
}
