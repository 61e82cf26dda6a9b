// A script's fingers and keys reach the game as the window's do: each `down` is a finger of its
// own (lifting Push while Hold is held ends the push, not the hold), and `key` takes the window's
// keys, in any case, and refuses others with the line's number.
#include <gtest/gtest.h>

#include <string>

#include "platform/record/game_run.h"

namespace {

std::string Field(const GameRun& run, const std::string& name) {
    const size_t state = run.out.rfind("\"state\":{");
    if (state == std::string::npos) return "(no state)";
    const size_t at = run.out.find("\"" + name + "\":", state);
    if (at == std::string::npos) return "(no " + name + ")";
    const size_t from = at + name.size() + 3;
    return run.out.substr(from, run.out.find_first_of(",}", from) - from);
}

TEST(ScriptInput, EachDownIsAFingerOfItsOwn) {
    SimulationOptions options;
    const GameRun run = RunGame(options, "1 down PushBtn\n1.5 down HoldBtn\n2 up PushBtn\n2.5 dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Field(run, "playerFarting"), "false") << "lifting Push ends the push while Hold is held";
    // A release without a finger on the control is no release at all.
    const GameRun stray = RunGame(options, "1 down PushBtn\n1.5 up HoldBtn\n2 dump\n");
    EXPECT_EQ(Field(stray, "playerFarting"), "true");
}

TEST(ScriptInput, KeysAreTheWindowsInAnyCase) {
    SimulationOptions level1;
    const GameRun escape = RunGame(level1, "1 key ESCAPE\n1.1 dump\n");
    ASSERT_EQ(escape.status, 0) << escape.err;
    EXPECT_EQ(Field(escape, "timeScale"), "0") << "Escape pauses a level, as in the window";
    // Space is a finger on Push while it is down: a tap lets a little go.
    const GameRun upper = RunGame(level1, "1 key Space\n1.5 dump\n");
    const GameRun lower = RunGame(level1, "1 key space\n1.5 dump\n");
    const GameRun none = RunGame(level1, "1.5 dump\n");
    EXPECT_EQ(upper.out, lower.out);
    EXPECT_NE(Field(upper, "bar"), Field(none, "bar"));

    const GameRun unknown = RunGame(level1, "0.5 key c\n1 key q\n");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("script line 2: unknown key \"q\" (the keys are space, h, escape, c, m, f11)"),
              std::string::npos)
        << unknown.err;
}

} // namespace
