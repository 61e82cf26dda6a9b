// Copies of pictures at their own size, drawn by the game straight into the software
// renderer's target instead of by SDL's blitter, which blends a pixel a step: the same bytes
// (pixel_blend.h), several pixels a step. Everything else (fills, lines, scaled, turned,
// tinted or faded copies, pictures whose pixels it cannot reach) stays SDL's.
//
// One lives for one playing of a draw list: the queued drawing of SDL is done before each copy
// drawn here, and a texture target (a screenshot) gets back what was drawn here before SDL
// draws again.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/sdl/draw_list.h"

namespace sdl {

class DirectCopies {
public:
    explicit DirectCopies(SDL_Renderer* renderer);
    ~DirectCopies() { BeforeSdl(); }
    DirectCopies(const DirectCopies&) = delete;
    DirectCopies& operator=(const DirectCopies&) = delete;

    // Whether copies can be drawn here at all: SDL's software renderer, a target in the window's
    // RGB888 format, and SDL's blend shown to be ours on this machine.
    bool On() const { return on; }
    // A command the list plays: drawn here, true, when it is an upright copy of a picture SDL
    // would blit at its own size, neither tinted nor faded (a text made in its colour counts as
    // untinted), from a texture whose pixels can be reached. False: it is SDL's to draw.
    bool Copy(const DrawCommand& c);
    // As SDL_RenderCopyF with the texture's blending off (`blend` false: an opaque texture in the
    // target's format) or on; false where SDL would scale, tint or fade it, or the pixels cannot
    // be reached.
    bool RenderCopy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, bool blend);
    // SDL draws next: a texture target gets what was drawn here first.
    void BeforeSdl();

    // Every copy left to SDL (tests and measurements compare the two).
    static void SetEnabled(bool enabled);
    // Copies (and pieces of copies) drawn here since the start.
    static long long Drawn();

private:
    bool Ready();
    bool Land(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, bool blend);
    void Put(const Uint8* texels, int texelPitch, SDL_Rect src, int x, int y, bool blend);

    SDL_Renderer* renderer;
    bool on = false;
    SDL_Window* window = nullptr;    // the target is this window's surface...
    SDL_Texture* target = nullptr;   // ...or this texture, its pixels read back while drawn here
    int width = 0, height = 0;       // the target's
    float kx = 1, ky = 1;            // the renderer's scale
    SDL_Rect viewport{};             // in the target's pixels: where SDL draws, and clips
    SDL_FRect viewSize{};            // the viewport in the list's units, as SDL tests copies against it
    Uint8* pixels = nullptr;
    int pitch = 0;
    std::vector<Uint32> readBack;
    bool sdlPending = true;  // SDL may have drawing queued that is not in the pixels yet
    bool ownPending = false; // drawn here into the read-back copy, not yet in the texture target
};

} // namespace sdl
