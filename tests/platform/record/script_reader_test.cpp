// The simulate script's grammar: what each line becomes, and the error a bad line gives,
// with the line number it is reported under.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>

#include "platform/record/script_reader.h"

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptReader, ReadsCommandsSkippingBlankAndCommentLines) {
    std::istringstream in(
        "# a comment\n"
        "\n"
        "0 down PushBtn\n"
        "   \t\n"
        "  # indented comment\n"
        "0.25\tup  pushBtn\r\n"
        "0.25 click startGameButton\n"
        "1e0 key c\n"
        "1.5 call HoldFart\n"
        "1.5 call SetLevel 3\n"
        "2 dump\n"
        "3 end\n");
    ScriptReader reader(in);
    // The argument stays text: "3" is compared as a string, and a call without one has an empty
    // optional, not an empty string.
    struct Expected { int line; double time; Kind kind; std::string name; std::optional<std::string> arg; };
    const Expected expected[] = {
        {3, 0, Kind::Down, "PushBtn", {}},       {6, 0.25, Kind::Up, "pushBtn", {}},
        {7, 0.25, Kind::Click, "startGameButton", {}}, {8, 1, Kind::Key, "c", {}},
        {9, 1.5, Kind::Call, "HoldFart", {}},    {10, 1.5, Kind::Call, "SetLevel", "3"},
        {11, 2, Kind::Dump, "", {}},             {12, 3, Kind::End, "", {}},
    };
    for (const Expected& e : expected) {
        ScriptLine line = reader.Next();
        auto* command = std::get_if<ScriptCommand>(&line);
        // Null here means that the reader gave an error or the end of input instead of a command.
        ASSERT_NE(command, nullptr) << "expected the command of line " << e.line;
        EXPECT_EQ(command->line, e.line);
        // Exact comparison holds because times such as 0.25 and 1.5 have exact binary forms.
        EXPECT_EQ(command->time, e.time);
        EXPECT_EQ(command->kind, e.kind);
        EXPECT_EQ(command->name, e.name);
        EXPECT_EQ(command->arg, e.arg);
    }
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reader.Next()));
    // Asked again after the end, the reader must go on answering with the end.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reader.Next()));
}

TEST(ScriptReader, MalformedLinesNameTheirLineAndTheFault) {
    struct Case { const char* script; int line; const char* messagePart; };
    const Case cases[] = {
        {"0.5 jump\n", 1, "unknown command \"jump\""},
        {"0.5 DUMP\n", 1, "unknown command \"DUMP\""},
        {"# header\n\nabc dump\n", 3, "bad time \"abc\""},
        {"0.5s dump\n", 1, "bad time \"0.5s\""},
        {"nan dump\n", 1, "bad time \"nan\""},
        {"inf dump\n", 1, "bad time \"inf\""},
        {"-1 dump\n", 1, "must not be negative"},
        {"1 dump\n0.5 dump\n", 2, "time 0.5 is earlier than the previous line's 1"},
        {"1 dump\n# fine\n\n0.999 key c\n", 4, "earlier than the previous line's 1"},
        {"2\n", 1, "missing command"},
        {"1 down\n", 1, "missing argument: down needs the name of a control"},
        {"1 up\n", 1, "missing argument"},
        {"1 click\n", 1, "missing argument"},
        {"1 key\n", 1, "missing argument"},
        {"1 call\n", 1, "missing argument"},
        {"1 down A B\n", 1, "too many arguments"},
        {"1 call Op 1 2\n", 1, "too many arguments"},
        {"1 dump now\n", 1, "too many arguments: dump takes no arguments"},
        {"1 end please\n", 1, "too many arguments"},
        // Beyond what the clock can represent: time would stop, or never arrive.
        {"1e308 dump\n", 1, "bad time \"1e308\": the clock goes up to 1000000 s"},
        {"1 dump\n1000000.5 end\n", 2, "the clock goes up to 1000000 s"},
        {"1 dt 1e-20\n", 1, "bad frame time \"1e-20\": a frame lasts from 0.000001 to 1000 s"},
        {"1 dt 1e-7\n", 1, "a frame lasts from 0.000001 to 1000 s"},
        {"1 dt 1001\n", 1, "a frame lasts from 0.000001 to 1000 s"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        ScriptReader reader(in);
        ScriptLine line = reader.Next();
        while (std::holds_alternative<ScriptCommand>(line)) line = reader.Next();
        // The loop also stops at the end of input, so a script accepted in full leaves null here
        // and fails the test.
        auto* error = std::get_if<ScriptError>(&line);
        ASSERT_NE(error, nullptr) << c.script;
        EXPECT_EQ(error->line, c.line) << c.script;
        EXPECT_NE(error->message.find(c.messagePart), std::string::npos) << c.script << " -> " << error->message;
        // rfind from position 0 can match only at the start, so this checks that the description
        // begins with the line number.
        EXPECT_EQ(Describe(*error).rfind("script line " + std::to_string(c.line) + ": ", 0), 0u) << Describe(*error);
    }
}

// ParseScriptLine keeps nothing between calls: the caller passes the line number, here 7, and the
// previous command's time, here 1.0.
TEST(ScriptReader, EqualTimesAreAllowedAndCommentsDoNotMoveTheClock) {
    EXPECT_TRUE(std::holds_alternative<ScriptCommand>(ParseScriptLine("1 dump", 7, 1.0)));
    // The 0 after the # is never read as a time; if it were, it would be refused as earlier than
    // 1.0.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ParseScriptLine("#0 dump", 7, 1.0)));
    auto line = ParseScriptLine("0.5 dump", 7, 1.0);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(line));
    EXPECT_EQ(std::get<ScriptError>(line).line, 7);
}

} // namespace
