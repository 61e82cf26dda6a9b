// The interstitial advert that follows a lost play. For now a thin front over the installed
// advertising client; keeping an advert loaded and reloading it after each showing belong to
// the adverts' own component.
#pragma once

struct AdsManager {
    static void ShowInterstitial();
};
