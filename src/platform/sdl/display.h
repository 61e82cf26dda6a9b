// Starting SDL's video for a window the player can see. Done before anything touches the disk,
// so that a start without a display says so and leaves no stores behind.
#pragma once
#include <string>

namespace sdl {

// Starts SDL's video and events, once per process (later calls only report). False with
// `error` set when there is no display; drawing offscreen happens only when SDL_VIDEODRIVER
// asks for it, and then `headless` is set.
bool StartVideo(std::string& error, bool& headless);

} // namespace sdl
