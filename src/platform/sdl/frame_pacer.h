// When the window's next frame should begin, paced to 60 frames a second by our own sleeping
// (the software renderer has no real vsync). A frame that ran late is followed at once, not a
// whole period later; after a stall the schedule starts afresh instead of racing to catch up.
#pragma once

namespace sdl {

class FramePacer {
public:
    static constexpr double kPeriod = 1.0 / 60.0;

    // `now`: seconds on any steady clock, when a frame's work is done. Returns how long to
    // wait before the next frame begins (0: at once).
    double WaitAfterFrame(double now) {
        if (!started) {
            next = now;
            started = true;
        }
        next += kPeriod;
        if (now > next) next = now;  // late: begin now, and count the periods from here
        return next - now;
    }
    // After a time the window did not draw (minimised): the schedule starts afresh.
    void Reset() { started = false; }

private:
    double next = 0;
    bool started = false;
};

} // namespace sdl
