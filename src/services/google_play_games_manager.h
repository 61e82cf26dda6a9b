// Sign-in to the game services. For now only the process-wide flag that play reads: signed
// in means online play (no score target, scores reported to the leaderboards).
#pragma once

struct GooglePlayGamesManager {
    static inline bool isConnectedToGooglePlayServices = false;
};
