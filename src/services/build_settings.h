// Identifiers the build carries: the application identifier, the advert unit, the four
// leaderboards and the store addresses built from them.
// PLACEHOLDERS: these values only have the right form. Real builds set them as build settings;
// until that lands, this header is the one place they live.
#pragma once
#include <string>

namespace build_settings {

// The store's identifier of the game (placeholder).
inline constexpr const char kApplicationIdentifier[] = "com.sneakypuff.game";

// The interstitial advert unit: the advertising service's application-publisher prefix, a
// 16-digit publisher number, a slash and a 10-digit unit number (placeholder).
inline constexpr const char kAdvertUnitIdentifier[] = "ca-app-pub-0000000000000000/0000000000";

// The four leaderboards, 18-character identifiers issued by the game-services console
// (placeholders).
inline constexpr const char kLeaderboardEatingOut[] = "CgkIAAAAAAAAEAIQAQ";
inline constexpr const char kLeaderboardThePools[] = "CgkIAAAAAAAAEAIQAg";
inline constexpr const char kLeaderboardTheZoo[] = "CgkIAAAAAAAAEAIQAw";
inline constexpr const char kLeaderboardTheJob[] = "CgkIAAAAAAAAEAIQBA";

// The store's web listing of the game: what sharing sends.
inline std::string StoreListingAddress() {
    return std::string("https://play.google.com/store/apps/details?id=") + kApplicationIdentifier;
}
// The store's market-scheme address of the game: where a review is left.
inline std::string StoreMarketAddress() { return std::string("market://details?id=") + kApplicationIdentifier; }

} // namespace build_settings
