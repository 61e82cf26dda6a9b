// The process-wide set of platform clients, and the do-nothing clients that stand in for any
// that is not installed.
#include "services/platform_services.h"

namespace {

class NoGameServices final : public GameServicesClient {
public:
    void ReportScore(int64_t, std::string_view, std::function<void(bool)>) override {}
};
class NoAdvertising final : public AdvertisingClient {
public:
    void ShowInterstitial() override {}
};
class NoShareSheet final : public ShareSheet {
public:
    void ShareText(std::string_view) override {}
};

PlatformServices installed;

} // namespace

GameServicesClient& PlatformServices::GameServices() {
    static NoGameServices none;
    return installed.gameServices ? *installed.gameServices : none;
}

AdvertisingClient& PlatformServices::Advertising() {
    static NoAdvertising none;
    return installed.advertising ? *installed.advertising : none;
}

ShareSheet& PlatformServices::Sharing() {
    static NoShareSheet none;
    return installed.shareSheet ? *installed.shareSheet : none;
}

const PlatformServices& PlatformServices::Installed() { return installed; }
void PlatformServices::Install(const PlatformServices& services) { installed = services; }

ScopedPlatformServices::ScopedPlatformServices(const PlatformServices& services) : previous(installed) {
    installed = services;
}
ScopedPlatformServices::~ScopedPlatformServices() { installed = previous; }
