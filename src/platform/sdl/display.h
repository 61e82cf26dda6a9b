// Starting SDL's video for a window the player can see. Done before anything touches the disk,
// so that a start without a display says so and leaves no stores behind.
#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace sdl {

// Starts SDL's video and events, once per process (later calls only report). False with
// `error` set when there is no display; drawing offscreen happens only when SDL_VIDEODRIVER
// asks for it, and then `headless` is set.
bool StartVideo(std::string& error, bool& headless);

// The renderer a window draws with: SDL's accelerated one with vsync, unless it is headless or
// the OpenGL that SDL found rasterises on the CPU (llvmpipe, softpipe, SwiftShader: a machine
// without a GPU driver, a VM), which costs many times SDL's own software renderer (at 1080p on
// Xvfb, 34 ms of CPU a frame against 1.8 ms); then the software one, said once in the log.
// StartVideo has asked a child process which it is (see rasteriser_probe.h); SDL_RENDER_DRIVER
// set by the player is left to choose. Null when none can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool headless);

// The size the window has on the screen, from the window system itself: SDL's own idea can
// differ after a change of mode that was not carried out (an X server without a window manager
// never makes a window fullscreen, yet SDL then reports the desktop's size). False where the
// window system cannot be asked; SDL's size is then all there is.
bool WindowSizeOnScreen(SDL_Window* window, int& width, int& height);

} // namespace sdl
