// The local profile's sign-in dialog, its leaderboard overlay and its score reports.
#include "platform/local/local_profile.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/log.h"
#include "level/level_catalog.h"
#include "platform/local/overlay.h"
#include "services/google_play_games_manager.h"

namespace local {
namespace {

// A score as its column shows it: whole while it fits (nine characters, sign and all), else
// three figures and the size's short name, never rounded up ("9.22 Qi" for the most a store
// keeps); a play scores a few hundred, but the store keeps whatever it was given.
std::string ShownScore(int64_t score) {
    std::string whole = std::to_string(score);
    constexpr size_t kWholeCharacters = 9;
    if (whole.size() <= kWholeCharacters) return whole;
    static constexpr const char* kUnits[] = {"K", "M", "B", "T", "Qa", "Qi"};
    const uint64_t magnitude = score < 0 ? 0 - static_cast<uint64_t>(score) : static_cast<uint64_t>(score);
    uint64_t unit = 1;
    int named = -1;
    while (magnitude / unit >= 1000) {
        unit *= 1000;
        ++named;
    }
    const uint64_t lead = magnitude / unit;  // 1 to 999
    const int decimals = lead >= 100 ? 0 : lead >= 10 ? 1 : 2;
    const uint64_t step = unit / (decimals == 0 ? 1 : decimals == 1 ? 10 : 100);
    const uint64_t fraction = magnitude % unit / step;
    std::string out = (score < 0 ? "-" : "") + std::to_string(lead);
    if (decimals > 0) {
        std::string digits = std::to_string(fraction);
        out += "." + std::string(static_cast<size_t>(decimals) - digits.size(), '0') + digits;
    }
    return out + " " + kUnits[named];
}

} // namespace

LocalProfile::LocalProfile(LeaderboardStore& store) : store(store) {}

void LocalProfile::Activate() {
    if (debugLog)
        engine::Log::Info("Local profile: leaderboards in " + (store.Path().empty() ? std::string("memory") : store.Path()));
}

void LocalProfile::Authenticate(std::function<void(SignInStatus)> done) {
    // A sign-in still waiting for the player gives way to the new one.
    if (waiting) Answer(SignInStatus::Canceled);
    waiting = std::move(done);
    if (!store.Writable()) {
        // Nowhere to keep the scores: the answer still comes later, as a real sign-in's does.
        OverlayHost::Get().After(0, alive, [this] { Answer(SignInStatus::InternalError); });
        return;
    }
    engine::GameObject* modal = Modal(kSignInDialog, {1000, 560}, "Sign in");
    DialogText(modal, "Text",
               "Play online as this device's player: no score target, and every lost play's score goes to "
               "the local leaderboards.",
               {0, 40}, {860, 200}, 40);
    // The buttons hold the profile weakly: a dialog can outlive the client that opened it.
    std::weak_ptr<char> token = alive;
    DialogButton(modal, kSignInButton, "Sign in", {-220, -170}, {360, 132}, [token, this] {
        if (!token.expired()) Answer(SignInStatus::Success);
    });
    DialogButton(modal, kCancelButton, "Cancel", {220, -170}, {360, 132}, [token, this] {
        if (!token.expired()) Answer(SignInStatus::Canceled);
    });
    dialog = modal;
}

void LocalProfile::Answer(SignInStatus status) {
    if (engine::GameObject* open = dialog.Get()) engine::Destroy(open);
    dialog = nullptr;
    // Taken out first: the outcome handler may start another sign-in.
    std::function<void(SignInStatus)> done = std::move(waiting);
    waiting = nullptr;
    if (done) done(status);
}

void LocalProfile::ShowLeaderboardUI() {
    if (engine::GameObject* open = board.Get()) engine::Destroy(open);
    engine::GameObject* modal = Modal(kLeaderboards, {1600, 860}, "Leaderboards");
    const float columnWidth = 360;
    // A column for each level's leaderboard, in level order, centred.
    const std::span<const LevelEntry> levels = Levels();
    const float middle = static_cast<float>(levels.size() - 1) / 2;
    for (size_t i = 0; i < levels.size(); ++i) {
        const float x = (static_cast<float>(i) - middle) * (columnWidth + 20);
        DialogText(modal, std::string("Level") + std::to_string(i + 1), levels[i].displayName, {x, 120},
                   {columnWidth, 80}, 44);
        const std::vector<int64_t> best = store.Best(levels[i].leaderboard, kShownScores);
        std::string lines;
        for (size_t rank = 0; rank < best.size(); ++rank)
            lines += (rank ? "\n" : "") + std::to_string(rank + 1) + ".  " + ShownScore(best[rank]);
        DialogText(modal, std::string("Scores") + std::to_string(i + 1), best.empty() ? "No scores yet" : lines,
                   {x, -90}, {columnWidth, 320}, 40);
    }
    engine::Weak<engine::GameObject> self(modal);
    DialogButton(modal, kCloseLeaderboards, "Close", {0, -330}, {360, 132}, [self] {
        if (engine::GameObject* open = self.Get()) engine::Destroy(open);
    });
    board = modal;
}

void LocalProfile::ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) {
    const bool written = store.Report(leaderboardId, score);
    if (done) done(written);
}

} // namespace local
