// Signing in to the game services and their leaderboard display, as the menu's online mode
// uses them through GooglePlayGamesManager. Borrowed process-wide; where none is installed, a sign-in fails at once with
// InternalError and the display does not open, so the game stays in story play.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

// The outcome of a sign-in, numbered as the game-services client numbers it.
enum class SignInStatus : int32_t { Success = 0, InternalError = 1, Canceled = 2 };

// "Success", "InternalError" or "Canceled".
std::string_view SignInStatusName(SignInStatus status);

class GameServicesSignIn {
public:
    virtual ~GameServicesSignIn() = default;
    // Turns the client's own debug logging on or off.
    virtual void EnableDebugLog(bool enabled) = 0;
    // Makes this the client the game's sign-in, reports and leaderboard display go to.
    virtual void Activate() = 0;
    // Starts a sign-in; `done` hears its outcome later, on the main thread.
    virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;
    // Opens the display of all the game's leaderboards.
    virtual void ShowLeaderboardUI() = 0;

    // The installed client, or one whose sign-ins fail.
    static GameServicesSignIn& Current();
    // Returns what was installed before (nullptr for none). Installing another client forgets
    // the activation of the old one (GooglePlayGamesManager::platform).
    static GameServicesSignIn* Install(GameServicesSignIn* client);
};

// Installs a client for its lifetime and puts the previous one back afterwards.
class ScopedGameServicesSignIn {
public:
    explicit ScopedGameServicesSignIn(GameServicesSignIn& client) : previous(GameServicesSignIn::Install(&client)) {}
    ~ScopedGameServicesSignIn() { GameServicesSignIn::Install(previous); }
    ScopedGameServicesSignIn(const ScopedGameServicesSignIn&) = delete;
    ScopedGameServicesSignIn& operator=(const ScopedGameServicesSignIn&) = delete;

private:
    GameServicesSignIn* previous;
};
