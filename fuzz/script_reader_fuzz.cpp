// Fuzzes the simulate script reader: any bytes read as a script give commands or errors, never a
// crash; times never go back; a command written out again reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>

#include "platform/record/script_reader.h"

namespace {

const char* Word(ScriptCommand::Kind kind) {
    switch (kind) {
    case ScriptCommand::Kind::Down: return "down";
    case ScriptCommand::Kind::Up: return "up";
    case ScriptCommand::Kind::Click: return "click";
    case ScriptCommand::Kind::Key: return "key";
    case ScriptCommand::Kind::Call: return "call";
    case ScriptCommand::Kind::Dump: return "dump";
    case ScriptCommand::Kind::End: return "end";
    case ScriptCommand::Kind::FrameTime: return "dt";
    case ScriptCommand::Kind::CloseAd: return "close-ad";
    case ScriptCommand::Kind::Release: return "release";
    }
    std::abort();
}

std::string Number(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    ScriptReader reader(in);
    double previous = 0;
    for (int i = 0; i < 100000; ++i) {
        ScriptLine line = reader.Next();
        if (std::holds_alternative<std::monostate>(line)) break;
        if (auto* error = std::get_if<ScriptError>(&line)) {
            Check(error->line >= 1 && !error->message.empty());
            Check(Describe(*error).rfind("script line ", 0) == 0);
            continue;  // the reader goes on after a bad line
        }
        const ScriptCommand& command = std::get<ScriptCommand>(line);
        Check(std::isfinite(command.time) && command.time >= 0 && command.time >= previous);
        previous = command.time;
        const bool named = command.kind != ScriptCommand::Kind::Dump && command.kind != ScriptCommand::Kind::End &&
                           command.kind != ScriptCommand::Kind::FrameTime && command.kind != ScriptCommand::Kind::CloseAd;
        Check(named == !command.name.empty());
        Check(!command.arg || command.kind == ScriptCommand::Kind::Call);
        if (command.kind == ScriptCommand::Kind::FrameTime)
            Check(std::isfinite(command.seconds) && command.seconds > 0);
        // Written out again, the command reads back the same.
        std::string again = Number(command.time) + ' ' + Word(command.kind);
        if (named) again += ' ' + command.name;
        if (command.arg) again += ' ' + *command.arg;
        if (command.kind == ScriptCommand::Kind::FrameTime) again += ' ' + Number(command.seconds);
        ScriptLine reread = ParseScriptLine(again, 1, 0);
        auto* same = std::get_if<ScriptCommand>(&reread);
        Check(same && same->kind == command.kind && same->time == command.time && same->name == command.name &&
              same->arg == command.arg && same->seconds == command.seconds);
    }
    // The whole input as one line, after a time far along.
    ParseScriptLine(text, 1, 1e300);
    return 0;
}
