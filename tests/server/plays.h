// Plays for the service's tests and its load tool: a script that pushes every so often until
// the level is lost, and the body that reports it.
#pragma once
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "platform/record/replay.h"

// Pushes of `hold` seconds every `hold + gap` from 1 s until `until`, at 60 frames a second;
// the script ends at `end`.
inline PlayRecord PushingPlay(int level, uint64_t seed, double hold = 1.5, double gap = 1.5, double until = 200,
                              double end = 300) {
    std::ostringstream s;
    s << "0 dt 0.016666666666666666\n";
    for (double t = 1; t < until; t += hold + gap) s << t << " down pushBtn\n" << t + hold << " up pushBtn\n";
    s << end << " end\n";
    PlayRecord record;
    record.level = level;
    record.seed = seed;
    record.prefs = {{"FirstTimeLoaded", 1}};
    record.script = s.str();
    return record;
}

inline nlohmann::json RecordJson(const PlayRecord& record) { return nlohmann::json::parse(PlayRecordJson(record)); }

inline std::string ScoreBody(const PlayRecord& record, int32_t score) {
    return nlohmann::json{{"level", record.level}, {"score", score}, {"record", RecordJson(record)}}.dump();
}
