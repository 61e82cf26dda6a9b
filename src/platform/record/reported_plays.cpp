/*
 * Writes each reported score as a line of JSON and then hands it to the wrapped client.
 * ReportScore asks the recorder for the current play and finds the level of the leaderboard; if
 * the two levels agree the line carries the record, otherwise null with a reason. The score is
 * passed on in both cases.
 */
#include "platform/record/reported_plays.h"

#include <string>
#include <utility>

#include "core/json_writer.h"
#include "level/level_catalog.h"

std::string ScoreReportJson(const PlayRecord& record, int64_t score) {
    return "{\"level\":" + std::to_string(record.level) + ",\"score\":" + std::to_string(score) +
           ",\"record\":" + PlayRecordJson(record) + "}";
}

int LevelOfLeaderboard(std::string_view leaderboardId) {
    const std::span<const LevelEntry> levels = Levels();
    // Entry 0 is level 1, as build index 0 is the menu. Entries without a leaderboard are passed
    // over before the comparison.
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].leaderboard && leaderboardId == levels[i].leaderboard) return static_cast<int>(i) + 1;
    return -1;
}

ReportedPlays::ReportedPlays(GameServicesClient& n, std::ostream& o, std::function<PlayRecorder*()> r)
    : next(n), out(o), recorder(std::move(r)) {}

void ReportedPlays::ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) {
    PlayRecorder* playing = recorder ? recorder() : nullptr;
    std::optional<PlayRecord> play = playing ? playing->CurrentPlay() : std::nullopt;
    const int level = LevelOfLeaderboard(leaderboardId);
    if (play && play->level == level) {
        out << ScoreReportJson(*play, score) << '\n';
    } else {
        // JsonWriter makes the reason a quoted JSON string.
        JsonWriter why;
        why.Value(playing && playing->Fault() ? *playing->Fault() : std::string("no play of that level is recorded"));
        out << "{\"level\":" << level << ",\"score\":" << score << ",\"record\":null,\"reason\":" << why.str() << "}\n";
    }
    out.flush();
    next.ReportScore(score, leaderboardId, std::move(done));
}
