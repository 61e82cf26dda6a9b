// Plays a `simulate` script in the window: the same commands (down, up, click, key, call,
// dump, end, close-ad) at the same unscaled times, each applied in the input step of the first
// frame whose time has reached it, through the window's own pointer routing. `dump` writes the
// state line of the trace to standard output as that input step finds it, as `simulate` does.
#pragma once
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/record/pointer_router.h"
#include "platform/record/script_reader.h"

namespace sdl {

class ScriptPlayer {
public:
    // Reads the whole script. On a malformed line returns nullopt with `error` set.
    static std::optional<ScriptPlayer> Read(std::istream& in, std::string& error);

    // Queues every command due by `frameTime` into the engine, writing the dumps among them to
    // `out`. False (with `error` set) when a command names a control, operation or key the
    // scene does not have.
    bool QueueDue(engine::Engine& engine, PointerRouter& pointers, double frameTime, std::ostream& out,
                  std::string& error);
    // True once `end` was reached (its frame has run when this is asked after the frame).
    bool Ended() const { return ended; }
    bool Finished() const { return next >= commands.size(); }
    // A call that its operation refused while the frame ran.
    const std::string& CallFailure() const { return *callFailure; }

private:
    bool Queue(engine::Engine& engine, PointerRouter& pointers, const ScriptCommand& command, std::ostream& out,
               std::string& error);

    std::vector<ScriptCommand> commands;
    size_t next = 0;
    bool ended = false;
    std::shared_ptr<std::string> callFailure = std::make_shared<std::string>();
};

} // namespace sdl
