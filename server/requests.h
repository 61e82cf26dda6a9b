// The bodies the API takes, read from JSON into what the service works with; every fault is a
// reason for a 400.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/record/replay.h"

namespace online {

struct BadRequest {
    std::string reason;
};

struct ScoreSubmission {
    PlayRecord record;  // its level is the one reported
    int32_t score = 0;
};

/// POST /v1/players: the name asked for (nullopt: none), as given.
std::variant<std::optional<std::string>, BadRequest> ReadPlayerRequest(const std::string& body);
/// POST /v1/scores.
std::variant<ScoreSubmission, BadRequest> ReadScoreRequest(const std::string& body);
/// What identifies a play, whoever reports it and whatever score they claim for it: the hash
/// of its level and record.
std::string PlayHash(const PlayRecord& record);

} // namespace online
