// Draws what the scene walk (view/scene_walk.h) lists for the frame: pictures, shapes, sliders,
// texts, particles and word badges (the walk keeps the pointer targets). Pictures
// come from assets/<sprite>.svg (rasterised at the size they are drawn, the frame's new ones
// together on worker threads) or assets/<sprite>.png, else a legible placeholder shape in a
// colour of the sprite's name. Owned by the window app; knows no game. Its parts, one file
// each, are listed at the top of renderer.cpp.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/svg_raster.h"
#include "view/affine.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "view/particle_view.h"
#include "view/scene_walk.h"

namespace sdl {

// From this size on, a block of memory (a picture) has a mapping of its own, returned when it
// is freed (glibc's malloc, set by RunWindow).
inline constexpr int kPicturesMappedFromBytes = 128 * 1024;
// While a scene's first frame is drawn, blocks up to this size (the largest glibc allows)
// come from the heap and go back to it, for the next to reuse.
inline constexpr int kScratchInHeapBytes = 32 * 1024 * 1024;

// The canvas and its shape on the screen are the view's (view/canvas.h).
using view::AnchoredOffset;
using view::CanvasFor;
using view::CanvasShape;
using view::kCanvasHeight;
using view::kCanvasWidth;
using view::screenCanvas;
using view::Affine;

class Renderer final : view::PictureShelf {
public:
    struct Options {
        std::string assetDir;  // empty: look for "assets" beside the program and in the working folder
        std::string fontPath;  // empty: the display font in the assets folder
        std::string pictureCacheDir;  // where made pictures are kept across starts; empty: nowhere
    };
    // Whether a pointer is holding this object down (the pressed look).
    using PressedFn = std::function<bool(const engine::GameObject*)>;

    Renderer(SDL_Renderer* renderer, Options options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A frame: StartFrame makes ready for it (the scaled and unscaled seconds it covers, who is
    // pressed) and hands over what the scene walk asks of the pictures; Record turns the walk's
    // list into drawing.
    view::PictureShelf& StartFrame(double scaledSeconds, double unscaledSeconds, const PressedFn& pressed);
    void Record(const view::Frame& frame);
    // Plays the recorded drawing to the renderer's current target.
    // Plays the frame's drawing.
    void Draw() const;
    const DrawList& List() const { return list; }
    // True when this frame's drawing equals the previous frame's: nothing needs drawing again.
    bool Unchanged() const { return unchanged; }


    // A new scene: drops the pictures, texts and effects of the old one.
    void SceneChanged();
    // The next frames are drawn to a target of the canvas's own size (a screenshot), not the window.
    void SetDrawnAtCanvasSize(bool canvas) { atCanvasSize = canvas; }
    // Keeps every text texture alive (the benchmark replays old frames).
    void SetKeepTextures(bool keep) { keepTextures = keep; }
    // What the last frame put where, for the layout check (view/layout.h): its texts, controls,
    // pictures and screen-wide dims as boxes on the canvas, in drawing order. Recorded only
    // while asked for.
    using Placed = view::Placed;
    void SetRecordLayout(bool record) { recordLayout = record; }
    const std::vector<Placed>& Layout() const { return placed; }
    // The last frame as text for the behaviour traces (renderer_trace.cpp): a digest of its
    // draw calls, the walk's pointer targets and curtain and, while recorded, its layout.
    void WriteTrace(std::ostream& out, const view::SceneWalk& walk) const;
    // The boxes of the last frame's text copies in the target's pixels, "x y w h angle" a line:
    // where a change to the texts' blending may move a pixel (bench/compare_shots.py).
    void WriteTextBoxes(std::ostream& out) const;

private:
    using Context = view::Context;
    bool HasPicture(const std::string& sprite) override;
    const std::vector<Area>& ControlsLastFrame() const override { return controlsLastFrame; }
    struct TextEntry {
        SDL_Texture* texture = nullptr;  // the letters in their colour
        SDL_Surface* white = nullptr;    // the letters white, kept for a text whose colour changes
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    struct Bounds {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        bool Empty() const { return minX > maxX; }
        void Add(engine::Vector2 p);
        void Merge(const Bounds& other) {
            if (other.Empty()) return;
            minX = std::min(minX, other.minX);
            maxX = std::max(maxX, other.maxX);
            minY = std::min(minY, other.minY);
            maxY = std::max(maxY, other.maxY);
        }
    };

    void Play(const view::Frame& frame);
    void DrawImage(const view::DrawItem& item, Bounds* bounds);
    void DrawPlaceholder(const view::DrawItem& item, const std::string& sprite, engine::Vector2 size,
                         const Context& ctx, engine::Color color, Bounds* bounds);
    void DrawSlider(const view::DrawItem& item, Bounds* bounds);
    void DrawText(const view::DrawItem& item, Bounds* bounds);
    void DrawParticles(const view::DrawItem& item);
    void DrawBadge(const std::string& word, const Bounds& around, float alpha);
    std::vector<Bounds> itemBounds;  // this frame's, item by item: a badge sits over its group's
    // A rectangle of the object's local space (centred), as a polygon on the canvas.
    void Shape(const Affine& m, engine::Vector2 size, float radius, SDL_Color fill, SDL_Color edge, Bounds* bounds);
    void CopyRect(SDL_Texture* texture, const Affine& m, engine::Vector2 size, SDL_Color mod, Bounds* bounds,
                  SDL_Rect source = {});

    // A texture holding the window [u0, u1] x [v0, v1] of a picture (fractions of its width
    // from the left and of its height from the top).
    struct Picture {
        SDL_Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    // The picture of a sprite at about this size in pixels, or no texture when it has no file.
    // `window` (fractions, as above) is the part that must be in it: a picture bigger than the
    // screen (the scenery during a close-in) is made only as far as it can be seen. A new SVG
    // size gets a texture at once and its pixels when the frame's walk is over.
    // `overlay`: drawn on the screen's overlay (the panels, the bars, the buttons), which the
    // player reads: never made smaller, and never pushed out by the scenery while on screen.
    Picture PictureFor(const std::string& sprite, int width, int height, SDL_FRect window = {0, 0, 1, 1},
                       bool overlay = false);
    void FinishPictures();
    // Rasterises pending[first, end), but for those started during the walk, whose results
    // are in `early`.
    void FinishBatch(size_t first, size_t end, std::vector<RasterResult>& early);
    // A text's texture in `colour` (its red, green and blue; the copy's alpha still fades it).
    const TextEntry* TextTexture(const std::string& text, int pointSize, int wrapWidth, SDL_Color colour,
                                 bool outlined = false);
    SDL_Surface* Letters(const std::string& text, int pointSize, int wrapWidth, bool outlined);
    static void DropText(TextEntry& entry);
    static constexpr char kTextColourMark = '\x1e';  // in a text's key, before its colour
    void Tidy();  // drops unused texts and the effects of objects that are gone
    SDL_Color Final(engine::Color c, const Context& ctx, bool lit) const;

    SDL_Renderer* renderer;
    Options options;
    TTF_Font* font = nullptr;
    SDL_Texture* dot = nullptr;  // a soft round puff for particles
    DrawList list;
    DrawList previous;
    bool unchanged = false;
    // The overlay's controls as the last frame drew them (canvas space): word bubbles in the
    // world keep out of them.
    std::vector<Area> controlsDrawn, controlsLastFrame;
    struct SpriteFile {
        std::string path;  // empty: no file
        bool svg = false;
        bool cuttable = false;  // an SVG with a viewBox: a window of it can be made alone
        std::string text;  // an SVG's text, read once
        uint64_t hash = 0;  // of the text: the pictures kept on disk are known by it
        // A viewBox that starts left of and above 0 0 draws past the object's rectangle by as
        // much on each side (a backdrop's scenery for wider or taller screens): these fractions
        // of the rectangle's width and height.
        engine::Vector2 bleed{0, 0};
        // Words drawn into it (the rules pages): the smallest's size and the least pitch
        // between two stacked lines, as fractions of the viewBox's height; 0: none.
        float letters = 0, pitch = 0;
        bool opaque = false;  // its last picture made was: the next is made in the window's format
    };
    struct Raster {
        SDL_Texture* texture;
        int width, height;  // the whole picture's size it was made for
        SDL_Rect part;      // the window of that whole the texture holds
        long long bytes;    // the texture's (smaller than the window's when made smaller)
        uint64_t lastUsed;  // the frame it was last drawn (or made)
        bool overlay;
        bool draft = false;  // made small for a quick first frame, to be made again in full
        float ortho = 0;     // the world camera's orthographic size when it was made
        bool ahead = false;  // made ahead of need and not drawn yet: kept for when it is
        std::unique_ptr<OpaqueCore> core;  // a big picture's opaque inside, the texture's user data
        bool coreLooked = false;
    };
    struct PendingRaster {
        std::string sprite;
        SDL_Texture* texture;
        int width, height;    // the whole picture's
        SDL_Rect part{0, 0, 0, 0};  // the window to make; empty: all of it
        bool draft = false;  // not kept on disk
        bool keep = false;   // kept on disk though made after a scene's first frame (a draft's remake)
        bool overlay = false;  // made ahead for a panel: never made smaller (PictureFor)
        static constexpr size_t kNotStarted = ~size_t{0};
        size_t job = kNotStarted;  // its place among the pictures started during the walk
        RasterRequest request{};   // what was started: its pixels are the locked texture's
    };
    std::unordered_map<std::string, SpriteFile> spriteFiles;       // kept across scenes
    std::unordered_map<std::string, std::vector<Raster>> rasters;  // this scene's SVG textures by size
    std::unordered_map<std::string, SDL_Texture*> bitmaps;         // this scene's PNG textures
    std::unordered_map<std::string, SDL_Color> flatTints;          // those of one colour throughout
    std::vector<PendingRaster> pending;                            // made this frame, pixels to come
    RasterJobs started;  // this frame's pictures being made while its walk goes on
    void StartRaster(PendingRaster& p);
    // Its pixels have come (or failed): kept on disk, moved into its texture, settled.
    void Land(const PendingRaster& p, bool firstFrame, const RasterRequest& request, RasterResult& r);
    bool FromCache(const PendingRaster& p);  // fills its texture from the disk, if kept there
    // Its pixels are in: marks it opaque or not, moving them to a texture of the right format.
    void Settle(const PendingRaster& p, bool opaque);
    // The window's format when it is ARGB8888 without its alpha (opaque pictures made in it
    // are plain copies), else 0.
    Uint32 opaqueFormat = 0;
    uint64_t CacheKey(const PendingRaster& p);
    uint64_t lastNewTexture = 0;  // the frame that made the newest picture or text texture
    long long pictureBudget = kPictureBudget;
    long long picturesMade = 0, picturesRemade = 0, picturesReadBack = 0;
    long long pixelsMade = 0;  // in this frame
    std::unordered_map<std::string, std::vector<std::pair<int, int>>> madeSizes;  // this scene's, for the count
    bool cutToScreen = true;
    PictureCache cache;
    uint64_t sceneFirstFrame = 1;  // a scene's first frame reads and keeps its pictures on disk
    long long refineLeft = 0;      // pixels of drafts that may still be made in full this frame
    long long resizeLeft = 0;      // pixels of the scenery's new sizes that may still be made this frame
    float cameraOrtho = 0;         // the world camera's orthographic size in this frame
    bool scaleChanged = false;     // this frame's pictures are made at another scale than the last's
    bool aheadOfNeed = false;      // the pictures being asked for are made ahead of need
    // A scenery picture wanted at a new size while the frame's allowance is spent: its last one,
    // stretched, or null when none holds that window.
    Raster* StandIn(std::vector<Raster>& sizes, int width, int height, float x0, float y0, float x1, float y1);
    void MakeRoom(long long need);
    long long coreLookLeft = 0;    // pixels of pictures that may still be looked at for a core
    void LookForCore(Raster& r);
    long long Budget() const;  // drops pictures not drawn in this frame until `need` more fits
    // Pictures a character may soon show, at the size it is drawn (the walk's list of them):
    // rasterised a few per frame ahead of need, so that a head turning for the first time
    // costs no frame.
    std::vector<PendingRaster> prefetch;
    void Prefetch(const view::Frame::Prefetch& ahead);
    void RunPrefetch();
    float clock = 0;                                               // scaled seconds: the warning's flash
    // Output pixels per canvas pixel: pictures and texts are made at the window's own scale,
    // so that they are copied 1:1 (a stretched copy costs the software renderer several times
    // a plain one), and stay crisp on a big window. A frame drawn at the canvas's size (a
    // screenshot) makes them at least at the canvas's.
    float rasterScale = 1;
    bool atCanvasSize = false;
    int PointsOnWindow(int canvasPoints) const {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(canvasPoints) * rasterScale)));
    }
    std::unordered_map<std::string, TextEntry> texts;
    std::unordered_map<std::string, std::string> newestKeyOf;  // a text's newest entry in `texts`
    float fullestWorldMeter = 0;  // this frame's fullest meter in the world, 0 to 1
    bool dimmedThisFrame = false;
    void DrawDangerGlow();
    // A dim over the world leaves what it asks for above it: a hand points at it (at its
    // labelled button when there is one, else at what to tap).
    struct TapTarget {
        Area box;  // canvas space
        bool labelled;
    };
    bool worldDimmed = false;
    std::vector<TapTarget> tapTargets;
    void DrawTapHands();
    bool keepTextures = false;
    bool recordLayout = false;
    std::vector<Placed> placed;
    void Place(Placed::Kind kind, const engine::GameObject* object, const Bounds& box, float alpha, bool world,
               bool scenery, float letters = 0, float pitch = 0);
    bool writeInPlace = false;  // textures are memory: rasterise into them
public:
    // Bytes of the picture textures alive now, for tests and measurements.
    long long PictureBytes() const;
    // The system is short of memory: lets go of every picture the last frame did not draw
    // (made again, or read back from the disk, when it is next needed). The bytes freed.
    long long DropPicturesOffScreen();
    // The render device was lost and every texture with it (Android, back from the background):
    // pictures and texts are made afresh as they are next drawn, read back from the disk first.
    void DeviceReset();
    // The pictures alive now, for tests: whether each is on the overlay, and made smaller than
    // the size it stands for (the budget was short).
    struct PictureInfo {
        std::string sprite;
        bool overlay;
        bool smaller;
    };
    std::vector<PictureInfo> Pictures() const;
    // Pictures rasterised since the start, and how many of them again (a size made before).
    long long PicturesMade() const { return picturesMade; }
    // Whether the frame begun makes its pictures at another scale than the last one (a resize,
    // another density): what was made ahead of need is to be asked for again.
    bool ScaleChanged() const { return scaleChanged; }
    // The pixels of the pictures the last frame made (rasterised or read back), ahead of need too.
    long long PixelsMadeLastFrame() const { return pixelsMade; }
    long long PicturesRemade() const { return picturesRemade; }
    // Of those, how many were read back from the disk instead of rasterised.
    long long PicturesReadBack() const { return picturesReadBack; }
    // What the pictures of a scene may take together (bytes) at the canvas's size; at a bigger
    // scale, that much more. The most a scene holds at once is its closest zoom with its end
    // panel and the advert over it: about 29 MiB at the canvas's size (23.8 of them the zoomed
    // scenery). Under that, a panel made ahead of need would be pushed out before it came up.
    static constexpr long long kPictureBudget = 32LL << 20;
    void SetPictureBudget(long long bytes) { pictureBudget = bytes; }
    // Whether a picture bigger than the screen is made only as far as it is seen (tests compare).
    void SetCutToScreen(bool cut) { cutToScreen = cut; }

private:
    uint64_t frame = 0;
    float scaledDt = 0, unscaledDt = 0;
    engine::Color light{1, 1, 1, 1};
    PressedFn isPressed;
};

} // namespace sdl
