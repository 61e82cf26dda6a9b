// One frame's drawing as plain data: the scene walk records it, Execute plays it to an SDL
// renderer. Keeping the two apart lets a frame be compared with the last one (an unchanged
// picture is not drawn again) and lets the benchmark replay the very same calls in a bare loop.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sdl {

// A single drawing call. Geometry indexes the list's shared vertex and index buffers.
struct DrawCommand {
    enum class Kind : uint8_t { Geometry, Copy, Lines, Rects };
    Kind kind = Kind::Geometry;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Texture* texture = nullptr;  // Copy; Geometry when textured
    SDL_Color color{255, 255, 255, 255};  // Copy: colour and alpha modulation; Lines: the colour
    SDL_FRect dst{};                 // Copy
    SDL_Rect src{};                  // Copy: the part of the texture; empty: all of it
    float angle = 0;                 // Copy: degrees clockwise about the centre of dst
    int first = 0;                   // Geometry: first index; Lines: first point; Rects: first rect
    int count = 0;                   // Geometry: index count; Lines: point count; Rects: rect count
};

// An upright copy (unflipped or mirrored left to right) made cheap for the software renderer:
// one that crosses the edge of `bounds` is cut to the part inside, since the renderer would
// first scale the whole of it into a temporary surface (a screenful during a close-in); one
// drawn at its own size lands on whole pixels, a plain blit. `pixelsPerUnit`: target pixels
// per unit of `dst`. `src` empty: the whole texture of that size. False: nothing is inside.
bool FitCopy(SDL_FRect& dst, SDL_Rect& src, int textureWidth, int textureHeight, SDL_RendererFlip flip,
             float pixelsPerUnit, SDL_FRect bounds);

// A copy drawn scaled is smoothed by the software renderer through a temporary surface the
// size of its whole destination: a screenful (8 MB at 1080p) for a backdrop during a close-in,
// made and freed within the frame. Cut into bands of about `bandRows` target rows, the
// temporary stays a band's size. Each band is whole texture rows over whole target rows, the
// bands meeting without a gap or an overlap and covering exactly the rows the renderer gives
// the whole copy: `scaleY` is the renderer's (target rows per unit of `dst`), and a target
// rectangle lands on rows (int)(y * scaleY) for (int)(h * scaleY) rows, as SDL's does.
struct CopyBand {
    SDL_Rect src;
    SDL_FRect dst;
};
std::vector<CopyBand> ScaledBands(SDL_Rect src, SDL_FRect dst, float scaleY, int bandRows);
inline constexpr int kScaledBandRows = 64;

// A texture whose every pixel is opaque: copied without blending (about twice as fast in
// software) unless it is drawn translucent.
void MarkOpaque(SDL_Texture* texture);
bool IsOpaque(SDL_Texture* texture);
// A texture made in its colour (a text): a copy's colour is already in its pixels and only
// its alpha is applied, so that an opaque copy of it takes SDL's fast blend.
void MarkColoured(SDL_Texture* texture);
bool IsColoured(SDL_Texture* texture);

// The parts of a picture's texture whose every pixel is opaque, as bands of rows each with one
// run of columns (texture pixels, top to bottom, not overlapping): a copy at its own size draws
// them as plain copies and blends only the rest, the same pixels at a fraction of the cost.
// Set as the texture's user data by its owner, who keeps it as long as the texture.
struct OpaqueCore {
    std::vector<SDL_Rect> bands;
};
void SetOpaqueCore(SDL_Texture* texture, const OpaqueCore* core);
const OpaqueCore* OpaqueCoreOf(SDL_Texture* texture);
// The bands of an ARGB8888 picture worth copying plainly: at least kCoreMinWidth wide and
// kCoreMinRows tall, each row's longest run of opaque pixels, a band following the rows while
// its run moves little.
OpaqueCore FindOpaqueCore(const void* pixels, int pitch, int width, int height);
inline constexpr int kCoreMinWidth = 32, kCoreMinRows = 4, kCoreMaxBands = 8;
inline constexpr long long kCoreMostTargetPixels = 2560LL * 1200;  // cores are drawn plainly on targets up to this

class DrawList {
public:
    void Clear();
    void SetClearColor(SDL_Color c) { clearColor = c; }
    // A filled convex polygon as a fan from its first point, in one uniform colour.
    void Polygon(const SDL_FPoint* points, int n, SDL_Color color);
    void Outline(const SDL_FPoint* points, int n, SDL_Color color);  // closed
    // Axis-aligned rectangles in one colour: the software renderer fills these many times
    // faster than triangles.
    void Rects(const SDL_FRect* rects, int n, SDL_Color color);
    void Copy(SDL_Texture* texture, SDL_FRect dst, float angle, SDL_RendererFlip flip, SDL_Color mod,
              SDL_Rect src = {});

    // Copies from `from` come from `to` instead (a picture moved to another texture).
    void Retexture(SDL_Texture* from, SDL_Texture* to);

    // Clears the target and plays every command.
    void Execute(SDL_Renderer* renderer) const;
    // Whether the first command paints every pixel of the renderer's target opaque.
    bool FirstCoversTarget(SDL_Renderer* renderer) const;

    bool operator==(const DrawList& other) const;
    // Every command as a line of text, each texture by the name `nameOf` gives it: what the
    // behaviour traces compare (texture addresses differ from run to run, their names do not).
    void Describe(std::ostream& out, const std::function<std::string(SDL_Texture*)>& nameOf) const;
    size_t size() const { return commands.size(); }
    const std::vector<DrawCommand>& Commands() const { return commands; }

private:
    SDL_Color clearColor{0, 0, 0, 255};
    std::vector<DrawCommand> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> linePoints;
    std::vector<SDL_FRect> rects;
};

} // namespace sdl
