#include "platform/sdl/real_time_loop.h"

#include <algorithm>

#include "platform/sdl/window_app.h"

namespace sdl {

void RealTimeLoop::Frame(double now) {
    if (!started) {
        last = now;
        started = true;
    }
    // A clock read backwards (a suspended tab's timer) steps nothing rather than a negative time.
    lastStep = std::clamp(now - last, 0.0, kMaxFrameTime);
    last = now;
    game.Frame(lastStep);
}

} // namespace sdl
