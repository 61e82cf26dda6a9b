// Whether OpenGL on this display draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader: a
// VM, a machine without a GPU driver, Xvfb), asked in a child process before this one connects
// to the display. Asked here, the answer would cost for good what a software rasteriser loads:
// LLVM is never unloaded once in a process (about 60 MiB resident with the rasteriser's threads),
// and a window that then draws with SDL's software renderer has no use for any of it.
#pragma once
#include <optional>
#include <string>

struct SDL_Renderer;

namespace sdl {

// Starts the question for the display SDL is about to open (SDL's video not started yet in
// this process: the child starts its own). Once per display and process.
void AskTheRasteriser();
// The answer, waited for: the name of the CPU rasteriser, empty for a GPU, nothing when the
// child could not tell (no OpenGL, no answer in a few seconds).
std::optional<std::string> TheRasteriser();

// The name of the rasteriser behind a renderer when it is OpenGL drawing on the CPU; else empty.
std::string SoftwareRasteriser(SDL_Renderer* renderer);

} // namespace sdl
