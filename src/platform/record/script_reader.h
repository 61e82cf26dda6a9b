// The script that drives `sneakypuff simulate`: one command per line, "TIME COMMAND [ARG...]".
// Lines are parsed one at a time, as they arrive, so a program on the other end of a pipe can
// wait for each answer before it writes the next line.
#pragma once
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// What the simulated clock can represent: it is a sum of frame times in a double, and a frame
// must move it on. A script's times (and a run's duration) go up to a million seconds (11.6
// days), a frame lasts from a microsecond to a thousand seconds; at those sizes every frame
// adds to the clock with digits to spare.
constexpr double kLatestScriptTime = 1e6;
constexpr double kShortestFrame = 1e-6;
constexpr double kLongestFrame = 1e3;

// One command of a script, with where it came from.
struct ScriptCommand {
    enum class Kind { Down, Up, Click, Key, Call, Dump, End, FrameTime, CloseAd, Release };
    int line = 0;
    double time = 0;                // unscaled seconds since the start
    Kind kind = Kind::Dump;
    std::string name;               // control (down/up/click/release), key (key) or operation (call)
    std::optional<std::string> arg; // call's argument
    double seconds = 0;             // dt: the length of each frame from `time` on
};

// A malformed line: its number and what is wrong with it (without the line number).
struct ScriptError {
    int line = 0;
    std::string message;
};

// What one line holds: nothing (blank or comment), a command, or an error.
using ScriptLine = std::variant<std::monostate, ScriptCommand, ScriptError>;

/// Parses one line. `previousTime` is the time of the last command before it (times never go back).
ScriptLine ParseScriptLine(std::string_view text, int lineNumber, double previousTime);

/// "script line N: message".
std::string Describe(const ScriptError& error);

// Reads commands from a stream one line at a time, never further than the line it returns.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in(&in) {}
    /// The next command or error; monostate once the input has ended.
    ScriptLine Next();

private:
    std::istream* in;
    int lineNumber = 0;
    double previousTime = 0;
};
