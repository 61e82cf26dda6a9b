// Scripted play in the window. Input lines go as `simulate` sends them (script_input.h).
#include "platform/sdl/script_player.h"

#include <memory>

#include "core/scriptable.h"
#include "platform/local/house_adverts.h"
#include "platform/record/script_input.h"
#include "platform/record/trace.h"

namespace sdl {
namespace {

// Frame times are sums of steps and may fall just short of a script time: at 1.9999995 a command
// for 2 is already due.
constexpr double kTolerance = 1e-6;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

} // namespace

std::optional<ScriptPlayer> ScriptPlayer::Read(std::istream& in, std::string& error) {
    ScriptPlayer player;
    ScriptReader reader(in);
    for (;;) {
        ScriptLine line = reader.Next();
        // A bad line throws away the commands read before it, so a script is played whole or not
        // at all. A line that is neither an error nor a command ends the reading.
        if (auto* bad = std::get_if<ScriptError>(&line)) {
            error = Describe(*bad);
            return std::nullopt;
        }
        auto* command = std::get_if<ScriptCommand>(&line);
        if (!command) break;
        player.commands.push_back(std::move(*command));
    }
    return player;
}

bool ScriptPlayer::QueueDue(engine::Engine& engine, PointerRouter& pointers, double frameTime, std::ostream& out,
                            std::string& error) {
    while (next < commands.size() && !ended && commands[next].time <= frameTime + kTolerance) {
        // The index moves on before the command is tried, so a failed one is not tried again.
        // Commands run in script order: one with an earlier time placed after a later one waits
        // for it.
        const ScriptCommand& command = commands[next++];
        if (!Queue(engine, pointers, command, out, error)) {
            error = "script line " + std::to_string(command.line) + ": " + error;
            return false;
        }
    }
    return true;
}

bool ScriptPlayer::Queue(engine::Engine& engine, PointerRouter& pointers, const ScriptCommand& command,
                         std::ostream& out, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
    case Kind::Down:
    case Kind::Up:
    case Kind::Release:
    case Kind::Click:
    case Kind::Key:
        return RouteScriptInput(pointers, engine, command, error);
    case Kind::Call: {
        Inspectable* main = FindInspectable();
        bool known = false;
        if (main)
            for (const std::string& n : main->OperationNames()) known = known || n == command.name;
        // The name is checked now, so an unknown operation fails with its script line before
        // anything is queued.
        if (!known) {
            error = "unknown operation " + Quoted(command.name) + " in " + SceneLabel(engine);
            return false;
        }
        // The action holds copies and shares callFailure instead of capturing this, so it stays
        // valid if the player is moved or destroyed first. The target is looked up afresh when the
        // action runs.
        engine.QueueAction([failure = callFailure, line = command.line, name = command.name, arg = command.arg] {
            Inspectable* target = FindInspectable();
            // The first failure is kept; later ones do not overwrite it.
            if ((target && target->CallOperation(name, arg)) || !failure->empty()) return;
            *failure = "script line " + std::to_string(line) + ": operation " + Quoted(name) +
                       (arg ? " does not accept the argument " + Quoted(*arg) : " needs an argument");
        });
        return true;
    }
    case Kind::CloseAd: {
        // The player's own way: the close button of the house advert on screen.
        engine::GameObject* close = engine.PersistentScene().FindAnywhere(local::HouseAdvertising::kCloseButton);
        // A button that is hidden or about to be destroyed counts as no advert.
        if (!close || !close->activeInHierarchy() || close->destroyPending) {
            error = "close-ad: no advert is on screen";
            return false;
        }
        engine.QueuePointerDown(close);
        engine.QueuePointerUp(close);
        engine.QueueClick(close);
        return true;
    }
    case Kind::FrameTime:  // the window keeps its own frame time
        return true;
    case Kind::Dump: {
        // Written straight away, not through the engine's queue.
        TraceWriter trace(out, engine);
        trace.State();
        return true;
    }
    case Kind::End:
        // QueueDue tests this before taking the next command, so what follows in the script is not
        // queued, even at the same time.
        ended = true;
        return true;
    }
    return true;
}

} // namespace sdl
