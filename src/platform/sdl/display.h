// Starting SDL's video for a window the player can see. Done before anything touches the disk,
// so that a start without a display says so and leaves no stores behind.
#pragma once
#include <string>

struct SDL_Window;

namespace sdl {

// Starts SDL's video and events, once per process (later calls only report). False with
// `error` set when there is no display; drawing offscreen happens only when SDL_VIDEODRIVER
// asks for it, and then `headless` is set.
bool StartVideo(std::string& error, bool& headless);

// The size the window has on the screen, from the window system itself: SDL's own idea can
// differ after a change of mode that was not carried out (an X server without a window manager
// never makes a window fullscreen, yet SDL then reports the desktop's size). False where the
// window system cannot be asked; SDL's size is then all there is.
bool WindowSizeOnScreen(SDL_Window* window, int& width, int& height);

} // namespace sdl
