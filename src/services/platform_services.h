// The outside services the game calls: the game-services client (score reports), the
// advertising client (interstitial adverts, advertising_client.h) and the system share sheet. The game talks only to
// these interfaces; the platform layer installs implementations for the whole process (the
// recording ones for simulate and tests, real ones for a player).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "services/advertising_client.h"

class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;
    // Reports a score to a leaderboard; `done` hears, possibly later, whether it went through.
    virtual void ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) = 0;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Offers one text to the system's share sheet; the outcome is not reported.
    virtual void ShareText(std::string_view text) = 0;
};

// The set of clients in use. A client left null acts as one that does nothing, so the game
// runs (silently) where nothing is installed.
struct PlatformServices {
    GameServicesClient* gameServices = nullptr;
    AdvertisingClient* advertising = nullptr;
    ShareSheet* shareSheet = nullptr;

    static GameServicesClient& GameServices();
    static AdvertisingClient& Advertising();
    static ShareSheet& Sharing();
    static const PlatformServices& Installed();
    static void Install(const PlatformServices& services);
};

// Installs a set of clients (borrowed) for its lifetime and puts the previous set back after.
class ScopedPlatformServices {
public:
    explicit ScopedPlatformServices(const PlatformServices& services);
    ~ScopedPlatformServices();
    ScopedPlatformServices(const ScopedPlatformServices&) = delete;
    ScopedPlatformServices& operator=(const ScopedPlatformServices&) = delete;

private:
    PlatformServices previous;
};
