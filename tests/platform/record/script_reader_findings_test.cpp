// Script lines found by fuzzing the simulate script reader.
#include <gtest/gtest.h>

#include <variant>

#include "platform/record/script_reader.h"

namespace {

// A carriage return that is not the last byte of the line (an editor that adds a space after
// it) used to end up in the control's name.
TEST(ScriptReaderFindings, ACarriageReturnAnywhereSeparatesLikeASpace) {
    for (const char* text : {"0.5 click startGame\r ", "0.5 click startGame\r", "0.5\rclick\r\rstartGame \r\t"}) {
        ScriptLine line = ParseScriptLine(text, 1, 0);
        auto* command = std::get_if<ScriptCommand>(&line);
        ASSERT_NE(command, nullptr) << text;
        EXPECT_EQ(command->kind, ScriptCommand::Kind::Click);
        EXPECT_EQ(command->name, "startGame");
    }
}

} // namespace
