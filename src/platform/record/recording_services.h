// The recording platform clients that simulate and tests use: every call becomes a "service"
// line of the trace being recorded, and nothing reaches the outside world.
#pragma once
#include "services/platform_services.h"

// {"op":"reportScore","leaderboard":id,"score":N}; the report always goes through.
class RecordingGameServices final : public GameServicesClient {
public:
    void ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) override;
};

// {"op":"showInterstitial"}
class RecordingAdvertising final : public AdvertisingClient {
public:
    void ShowInterstitial() override;
};

// {"op":"share","text":text}
class RecordingShareSheet final : public ShareSheet {
public:
    void ShareText(std::string_view text) override;
};

// All three, installed as the process's clients for the lifetime of this object.
class RecordingServices {
public:
    RecordingServices();
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

private:
    RecordingGameServices gameServices;
    RecordingAdvertising advertising;
    RecordingShareSheet shareSheet;
    ScopedPlatformServices installed;  // last: the clients outlive their installation
};
