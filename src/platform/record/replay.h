// A recorded play of one level, and its replay headless with this build's engine and rules: the
// proof behind a score reported online. The replay runs as `sneakypuff simulate --scene LEVEL
// --seed SEED --signed-in --pref K=V… SCRIPT` does (the level entered as a run from the menu
// enters it; signed in, so online play: no score target, played until lost) and stops at the
// play's game over.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/rules_version.h"

// What a client records of a play and a server replays. `script` is simulate's script
// language, its times in unscaled seconds from the level's start.
struct PlayRecord {
    std::string rules = kRulesVersion;  // the rules the play was played by
    int level = 1;                      // build index of the level played
    uint64_t seed = 1;                  // engine::Random::Seed at the start
    std::vector<std::pair<std::string, int32_t>> prefs;  // the stored settings the play started with
    std::string script;
};

// How much a replay may cost: an hour of unscaled play, at most 250 frames a second of it.
struct ReplayLimits {
    double longestPlay = 3600;         // unscaled seconds
    uint64_t mostFrames = 3600 * 250;
    size_t mostScriptBytes = 256 * 1024;
    size_t mostScriptLines = 100000;
    size_t mostPrefs = 64;
};

struct ReplayResult {
    std::optional<std::string> error;  // why the record does not replay; the rest is then unset
    int level = -1;                    // the scene the replay ended in
    bool gameOver = false;             // the play reached its game over
    int32_t score = 0;                 // the level's score at the end
    double playTime = 0;               // unscaled seconds replayed
};

struct SimulationOptions;
/// The simulation a record replays as (without the replay's watchers): its level, seed and
/// prefs, signed in, entered as from the menu.
SimulationOptions ReplayOptions(const PlayRecord& record);

/// Replays a record. One replay at a time per process (the engine is the process's); a replay
/// while an engine runs is an error.
ReplayResult Replay(const PlayRecord& record, const ReplayLimits& limits = {});

/// Why a reported score is not the one its record reaches (nullopt: the record replays to the
/// game over of `level` with exactly `score`).
std::optional<std::string> RefuseScore(const PlayRecord& record, int level, int32_t score,
                                       const ReplayLimits& limits = {});

/// The record as the JSON object of a score's "record":
/// {"rules":"1","seed":SEED,"prefs":{"K":V,…},"script":"…"} (the level travels beside it).
std::string PlayRecordJson(const PlayRecord& record);
