// The version of the play rules: everything that decides where a recorded play ends and what it
// scores (the levels' rules and scenes, the engine's clock and random numbers, the order of a
// frame). A play record carries it, and the leaderboard service replays a record only with the
// rules it was played by. Bump it in the same change as anything that makes an old record replay
// differently (scripts/record-traces --compare shows such a change).
#pragma once

inline constexpr const char* kRulesVersion = "1";
