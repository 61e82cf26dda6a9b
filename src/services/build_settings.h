// Identifiers the build carries: the application identifier, the advert unit, the levels'
// leaderboards and the store addresses built from them. The values are CMake cache variables
// (see src/CMakeLists.txt) written into one generated header; this one checks their form at
// compile time, so a release configured with a malformed identifier does not build.
#pragma once
#include <string>
#include <string_view>

#include "services/build_settings_values.h"

namespace build_settings {

namespace form {
constexpr bool Digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}
// The advertising service's application-publisher prefix, 16 digits, a slash, 10 digits.
constexpr bool AdvertUnit(std::string_view s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    return s.size() == prefix.size() + 16 + 1 + 10 && s.substr(0, prefix.size()) == prefix &&
           Digits(s.substr(prefix.size(), 16)) && s[prefix.size() + 16] == '/' && Digits(s.substr(prefix.size() + 17));
}
// An identifier issued by the game-services console: 18 letters and digits.
constexpr bool Leaderboard(std::string_view s) {
    if (s.size() != 18) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}
// Reverse-domain form: at least two dot-separated parts of letters, digits and underscores.
constexpr bool ApplicationId(std::string_view s) {
    bool dot = false, partEmpty = true;
    for (char c : s) {
        if (c == '.') {
            if (partEmpty) return false;
            dot = true;
            partEmpty = true;
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
            partEmpty = false;
        } else {
            return false;
        }
    }
    return dot && !partEmpty;
}
} // namespace form

static_assert(form::ApplicationId(kApplicationIdentifier), "SP_APPLICATION_ID must be in reverse-domain form");
static_assert(form::AdvertUnit(kAdvertUnitIdentifier), "SP_ADVERT_UNIT_ID must read ca-app-pub-<16 digits>/<10 digits>");
namespace form {
constexpr bool EveryLeaderboard() {
    for (const char* id : kLevelLeaderboards)
        if (!Leaderboard(id)) return false;
    return true;
}
} // namespace form
static_assert(form::EveryLeaderboard(), "each SP_LEADERBOARD_* must be an 18-character identifier");

// The store's web listing of the game: what sharing sends.
inline std::string StoreListingAddress() { return std::string(kStoreListingAddressPrefix) + kApplicationIdentifier; }
// The store's market-scheme address of the game: where a review is left.
inline std::string StoreMarketAddress() { return std::string(kStoreMarketAddressPrefix) + kApplicationIdentifier; }

} // namespace build_settings
