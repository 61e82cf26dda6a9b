// The outside services the game calls: the game-services client (score reports), the
// advertising client (interstitial adverts, advertising_client.h), the system share sheet and
// the vibrator. The game talks only to
// these interfaces; the platform layer installs implementations for the whole process (the
// recording ones for simulate and tests, real ones for a player).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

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

// The phone's vibrator, as Android drives it: timings alternate off and on, starting with off;
// an amplitude is 1 to 255, or -1 for the system's own; `repeat` is the index into the timings
// to repeat from until cancelled, -1 for once. HapticFeedback is the system's key-press tick.
// The Vibrations operations reach it; the Android build's goes through the engine's bridge.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void CreateOneShot(int64_t milliseconds) = 0;
    virtual void CreateOneShot(int64_t milliseconds, int32_t amplitude) = 0;
    virtual void CreateWaveform(std::vector<int64_t> timings, int32_t repeat) = 0;
    virtual void CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) = 0;
    virtual bool HasVibrator() = 0;
    virtual bool HasAmplituideControl() = 0;
    virtual void Cancel() = 0;
    virtual void HapticFeedback() = 0;
};

// The set of clients in use. A client left null acts as one that does nothing, so the game
// runs (silently) where nothing is installed.
struct PlatformServices {
    GameServicesClient* gameServices = nullptr;
    AdvertisingClient* advertising = nullptr;
    ShareSheet* shareSheet = nullptr;
    Vibrator* vibrator = nullptr;  // none: the desktop's, nothing vibrates

    static GameServicesClient& GameServices();
    static AdvertisingClient& Advertising();
    static ShareSheet& Sharing();
    static Vibrator& Vibration();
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
