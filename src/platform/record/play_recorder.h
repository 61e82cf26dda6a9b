// The record of every level play, made where the window and the page deliver input: the seed
// the level started with, the length of each frame and every press, release and key the game
// received, in simulate's script language, so that `simulate --scene LEVEL --seed SEED
// --signed-in --pref K=V… SCRIPT` (and the leaderboard service's replay) plays it again to the
// very same state. A level's play starts on clocks set back to 0 and a fresh seed, as a replay
// starts; recording is for sessions whose plays are reported online (a session without it
// plays as it always did).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/record/pointer_router.h"
#include "platform/record/replay.h"

class PlayRecorder {
public:
    // Where each level play's seed comes from (the window's: its own random stream).
    using SeedSource = std::function<uint64_t()>;

    // Listens to the engine's scene loads and the router's input until destroyed.
    PlayRecorder(engine::Engine& engine, PointerRouter& router, SeedSource newSeed);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // The grain of a recorded frame's length: a display's steady 60 (or 120, 240) frames a second
    // are whole numbers of it, so a record needs a `dt` line only where the rhythm changes.
    static constexpr double kFrameGrain = 1.0 / 480;

    /// The length to step a frame that `elapsed` real seconds have passed for: whole grains, at
    /// least one (the first frame of a session, which took no time, included), what is left over
    /// carried to the next frame so that play keeps to real time.
    double StepFor(double elapsed);
    /// Before each frame's step, with the length it steps: writes its `dt` and input lines.
    void BeforeStep(double dt);

    /// The play of the level on screen, complete up to the frame that is running: what a score
    /// reported now was reached by. Nullopt outside a level, and for a play with an input the
    /// script language cannot name (`Fault` says which).
    std::optional<PlayRecord> CurrentPlay() const;
    const std::optional<std::string>& Fault() const { return fault; }

    /// The stored settings a level's play reads when it starts (the tutorials seen).
    static const std::vector<std::string>& PlayPrefs();

private:
    void LevelLoading(int buildIndex);
    void Routed(const PointerRouter::Routed& input);
    std::optional<std::string> NameOf(engine::GameObject* object) const;

    engine::Engine& engine;
    PointerRouter& router;
    SeedSource newSeed;
    bool recording = false;
    PlayRecord play;
    std::string script;                  // lines of the frames stepped so far
    std::vector<std::string> waiting;    // input of the frame to come: "down X", "key K"...
    double frameLength = 0;              // the `dt` in force; 0 before the first frame
    double carried = 0;                  // real seconds not yet stepped (negative: stepped ahead)
    std::optional<std::string> fault;
};
