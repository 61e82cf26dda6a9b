// Sign-in to the game services: the process-wide flag that play reads (signed in means online
// play: no score target, scores reported to the leaderboards) and the leaderboards' ids.
#pragma once

#include "services/build_settings.h"

struct GooglePlayGamesManager {
    static inline bool isConnectedToGooglePlayServices = false;
};

// The leaderboards of the four levels, as the game-services console issued them.
struct GPGSIds {
    static constexpr const char* leaderboard_eating_out = build_settings::kLeaderboardEatingOut;
    static constexpr const char* leaderboard_the_pools = build_settings::kLeaderboardThePools;
    static constexpr const char* leaderboard_the_zoo = build_settings::kLeaderboardTheZoo;
    static constexpr const char* leaderboard_the_job = build_settings::kLeaderboardTheJob;
};
