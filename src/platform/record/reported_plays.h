// Every score the game reports, written with the record of the play that reached it as one JSON
// line — {"level":N,"score":S,"record":{…}}, the body a leaderboard service takes, or
// "record":null and the reason beside it — and then passed on to the game services. The
// window's --record-plays: what its tests replay, and what a player can send by hand.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

#include "platform/record/play_recorder.h"
#include "services/platform_services.h"

/// The body of POST /v1/scores: {"level":N,"score":S,"record":{"rules":…,"seed":…,"prefs":{…},"script":…}}.
std::string ScoreReportJson(const PlayRecord& record, int64_t score);

/// The level whose leaderboard this is (its build index), or -1.
int LevelOfLeaderboard(std::string_view leaderboardId);

class ReportedPlays final : public GameServicesClient {
public:
    ReportedPlays(GameServicesClient& next, std::ostream& out, std::function<PlayRecorder*()> recorder);
    void ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) override;

private:
    GameServicesClient& next;
    std::ostream& out;
    std::function<PlayRecorder*()> recorder;
};
