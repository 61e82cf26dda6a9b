// What the frame benchmark (`play --bench-frames`) measures besides the game's own frames.
#pragma once
#include <SDL.h>

#include "platform/sdl/draw_list.h"

namespace sdl {

// Milliseconds since this process started, as the kernel saw it start (before the dynamic
// loader ran), or -1 where that cannot be read. The kernel gives the start in clock ticks: the
// figure may read up to a tick (10 ms) long.
double MsSinceProcessStart();
// Seconds on CLOCK_MONOTONIC, the clock a program that launched this one can compare with.
double MonotonicSeconds();
// Seconds of CPU this thread has used: a frame's own work, whatever else the machine runs.
double ThreadSeconds();

// The median milliseconds of a bare SDL frame that clears the target and copies the pictures
// `list` copies, each from a texture already at its size on the target (in the target's own
// pixels, 1:1) and, when opaque, in the window's format: what those pixels cost with nothing
// else. Leaves the renderer's scale and viewport as it found them.
double BareCopiesMs(SDL_Renderer* renderer, SDL_Window* window, const DrawList& list, int frames);

} // namespace sdl
