// Parsing of simulate scripts. Every error names what is wrong in words a script writer
// recognises; the line number is added by Describe.
#include "platform/record/script_reader.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/exact_number.h"

namespace {

// A carriage return separates like a space wherever it is, so "up Btn\r \n" names "Btn" too.
bool Separator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The tokens are views into the given text and are valid only as long as it is.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && Separator(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !Separator(text[i])) ++i;
        // Separators at the end of the line leave start equal to i, and no empty token is added.
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Number(double v) { return ExactNumber(v); }

// 1000000, 0.000001: a limit as a person writes it.
std::string Plain(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    std::string text(buf, r.ptr);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// One command word with the number of arguments it takes. The args text completes the error
// messages, as in "missing argument: down needs the name of a control".
struct Grammar {
    const char* word;
    ScriptCommand::Kind kind;
    int minArgs;
    int maxArgs;
    const char* args;  // what the arguments are, for messages
};

constexpr Grammar kGrammar[] = {
    {"down", ScriptCommand::Kind::Down, 1, 1, "the name of a control"},
    {"up", ScriptCommand::Kind::Up, 1, 1, "the name of a control"},
    {"click", ScriptCommand::Kind::Click, 1, 1, "the name of a button"},
    // The end of a `down` that clicks: a finger lifted over the button it pressed.
    {"release", ScriptCommand::Kind::Release, 1, 1, "the name of a control"},
    {"key", ScriptCommand::Kind::Key, 1, 1, "a key"},
    {"call", ScriptCommand::Kind::Call, 1, 2, "an operation and at most one argument"},
    {"dump", ScriptCommand::Kind::Dump, 0, 0, "no arguments"},
    {"end", ScriptCommand::Kind::End, 0, 0, "no arguments"},
    {"dt", ScriptCommand::Kind::FrameTime, 1, 1, "a frame time in seconds"},
    {"close-ad", ScriptCommand::Kind::CloseAd, 0, 0, "no arguments"},  // the player closes the advert on screen
};

} // namespace

ScriptLine ParseScriptLine(std::string_view text, int lineNumber, double previousTime) {
    auto error = [&](std::string message) { return ScriptLine{ScriptError{lineNumber, std::move(message)}}; };
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // scripts written on Windows
    std::vector<std::string_view> tokens = Tokens(text);
    if (tokens.empty() || tokens[0].front() == '#') return std::monostate{};

    std::string_view timeText = tokens[0];
    double time = 0;
    auto [end, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), time);
    if (ec != std::errc() || end != timeText.data() + timeText.size() || !std::isfinite(time))
        return error("bad time " + Quoted(timeText) + ": expected a number of seconds");
    if (time < 0) return error("bad time " + Quoted(timeText) + ": must not be negative");
    if (time > kLatestScriptTime)
        return error("bad time " + Quoted(timeText) + ": the clock goes up to " + Plain(kLatestScriptTime) + " s");
    if (time < previousTime)
        return error("time " + std::string(timeText) + " is earlier than the previous line's " +
                     Number(previousTime));
    if (tokens.size() < 2) return error("missing command after the time " + std::string(timeText));

    std::string_view word = tokens[1];
    const Grammar* grammar = nullptr;
    for (const Grammar& g : kGrammar)
        if (word == g.word) grammar = &g;
    if (!grammar)
        return error("unknown command " + Quoted(word) + " (expected down, up, click, release, key, call, dump, end, dt or close-ad)");

    int argCount = static_cast<int>(tokens.size()) - 2;
    if (argCount < grammar->minArgs)
        return error("missing argument: " + std::string(word) + " needs " + grammar->args);
    if (argCount > grammar->maxArgs)
        return error("too many arguments: " + std::string(word) + " takes " + grammar->args);

    ScriptCommand command;
    command.line = lineNumber;
    command.time = time;
    command.kind = grammar->kind;
    if (argCount >= 1) command.name = std::string(tokens[2]);
    if (argCount >= 2) command.arg = std::string(tokens[3]);
    if (command.kind == ScriptCommand::Kind::FrameTime) {
        // Frames of a replayed random run keep their exact lengths, so up to 17 digits count.
        std::string_view secondsText = tokens[2];
        auto [secondsEnd, secondsError] =
            std::from_chars(secondsText.data(), secondsText.data() + secondsText.size(), command.seconds);
        if (secondsError != std::errc() || secondsEnd != secondsText.data() + secondsText.size() ||
            !std::isfinite(command.seconds) || command.seconds <= 0)
            return error("bad frame time " + Quoted(secondsText) + ": expected a number of seconds above 0");
        if (command.seconds < kShortestFrame || command.seconds > kLongestFrame)
            return error("bad frame time " + Quoted(secondsText) + ": a frame lasts from " + Plain(kShortestFrame) +
                         " to " + Plain(kLongestFrame) + " s");
        command.name.clear();
    }
    return command;
}

std::string Describe(const ScriptError& error) {
    return "script line " + std::to_string(error.line) + ": " + error.message;
}

// Skips blank and comment lines itself, so an empty result from here means the end of the script.
ScriptLine ScriptReader::Next() {
    std::string text;
    // getline returns as soon as one whole line has arrived and never waits for the next one.
    while (std::getline(*in, text)) {
        // Skipped lines count too, so the number in an error matches the line in the script.
        ++lineNumber;
        ScriptLine parsed = ParseScriptLine(text, lineNumber, previousTime);
        if (std::holds_alternative<std::monostate>(parsed)) continue;
        // Only an accepted command moves the lower limit; after a refused line the next one is
        // still measured against the last good time.
        if (auto* command = std::get_if<ScriptCommand>(&parsed)) previousTime = command->time;
        return parsed;
    }
    return std::monostate{};
}
