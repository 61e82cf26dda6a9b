// Asks the installed advertising client for its interstitial.
#include "services/ads_manager.h"

#include "services/platform_services.h"

void AdsManager::ShowInterstitial() { PlatformServices::Advertising().ShowInterstitial(); }
