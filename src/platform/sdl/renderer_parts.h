// Small pieces the renderer's parts share: canvas pixels and canvas space, colour bytes, a
// name's hash.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "platform/sdl/renderer.h"

namespace sdl::render {

inline uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

inline Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Canvas space (origin at the centre, y up) to the pixels of the target (origin top left).
inline SDL_FPoint ToPixels(engine::Vector2 p) {
    return {p.x + static_cast<float>(screenCanvas.width) / 2.0f, static_cast<float>(screenCanvas.height) / 2.0f - p.y};
}
inline engine::Vector2 FromPixels(float x, float y) {
    return {x - static_cast<float>(screenCanvas.width) / 2.0f, static_cast<float>(screenCanvas.height) / 2.0f - y};
}
inline float CanvasW() { return static_cast<float>(screenCanvas.width); }
inline float CanvasH() { return static_cast<float>(screenCanvas.height); }

// White letters (any format) as a new ARGB8888 surface in `colour`: each channel multiplied
// exactly as SDL's colour modulation does, so that a copy of it with only an alpha modulation
// draws what a tinted copy of the white letters draws (and, unmodulated, SDL's fast blend
// rounds a partly covered pixel at most a level apart from the tinted copy).
SDL_Surface* InColour(SDL_Surface* white, SDL_Color colour);
void ColourInPlace(SDL_Surface* argb, SDL_Color colour);  // the same, on an ARGB8888 surface

inline float Length(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

} // namespace sdl::render
