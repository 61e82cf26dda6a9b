// Keeps the ALSA library's own diagnostics off the player's terminal.
#pragma once

namespace sdl {

// Before the sound device opens: SDL probes ALSA's devices, and on a machine without a sound
// card (or with only some of the configured ones) the library prints eight lines of its
// configuration's errors for a probe that was allowed to fail. Whatever the outcome, the game
// says in one line of its own when it plays without sound.
void QuietAlsa();

} // namespace sdl
