// The real-time frame: the one function the desktop's loop and the browser's animation-frame
// callback both call. It turns a reading of a steady clock into the time since the last frame
// (never more than 0.1 s, so a stall does not move the play on by seconds) and runs one frame of
// the session with it. Soaking, fixed steps, screenshots and pacing sit beside it, in the
// callers, never inside.
#pragma once

namespace sdl {

class GameWindow;

class RealTimeLoop {
public:
    static constexpr double kMaxFrameTime = 0.1;

    explicit RealTimeLoop(GameWindow& game) : game(game) {}

    // One frame at `now`, seconds on any steady clock. The first frame steps no time.
    void Frame(double now);
    // After a time the session did not run (a hidden page): the next frame steps no time.
    void Restart() { started = false; }
    // The step the last frame took, seconds.
    double LastStep() const { return lastStep; }

private:
    GameWindow& game;
    double last = 0;
    double lastStep = 0;
    bool started = false;
};

} // namespace sdl
