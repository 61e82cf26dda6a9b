// The frame's drawing: the scene walk's list (view/scene_walk.h) played item by item, in its
// order, each word badge over what its character's group drew.
//
// The renderer is in parts, each named for what it does:
//   renderer.cpp            the frame: playing the walk's list, tidying old textures and effects
//   renderer_draw.cpp       drawing one thing: an image, a placeholder, a shape, a slider, a text,
//                           particles, a badge, as calls in the frame's draw list
//   renderer_pictures.cpp   the pictures: finding a sprite's file, one near the size asked for, the
//                           budget they share, rasterising a frame's new ones, the kept ones on disk
//   renderer_prefetch.cpp   pictures a character may soon show, made a few a frame ahead of need
//   renderer_text.cpp       text textures, one a text and size
//   renderer_trace.cpp      the frame as text for the behaviour traces
//   renderer_parts.h        small pieces they share
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/log.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/renderer_parts.h"

namespace sdl {

using engine::GameObject;
using engine::Vector2;
using namespace render;

namespace {

constexpr uint64_t kTextKeepFrames = 120;   // an unused text texture lives this long
// Drafts made again in full in a frame after a quick first one: about a screenful's worth.
constexpr long long kRefinePixelsPerFrame = 2'000'000;
// The scenery's new sizes (a zooming camera) made in a frame, at the canvas's size: rasterised
// on one thread, as a page does, about 6 to 10 ms. The rest keep their last pictures, stretched, and
// are made in the frames after.
constexpr long long kResizePixelsPerFrame = 250'000;
// Pictures' pixels looked through for an opaque core a frame (about half a millisecond): not in
// a scene's first frame, which a start waits for.
constexpr long long kCoreLookPixelsPerFrame = 1'000'000;
// Below this, a window too small to play in, pictures are made at this scale and shrunk.
constexpr float kSmallestScale = 0.125f;
constexpr SDL_Color kBackdrop{24, 24, 30, 255};

SDL_Texture* MakeDot(SDL_Renderer* renderer) {
    constexpr int n = 48;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A soft puff with a darker rim, so a cloud of them reads on any shirt or wall.
            const float a = std::clamp((1.0f - r) * 2.5f, 0.0f, 1.0f);
            const Uint8 v = Byte(1.0f - 0.45f * std::clamp((r - 0.55f) / 0.3f, 0.0f, 1.0f));
            px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(Byte(std::sqrt(a))) << 24) | (static_cast<Uint32>(v) << 16) |
                                         (static_cast<Uint32>(v) << 8) | v;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

} // namespace

void Renderer::Place(Placed::Kind kind, const GameObject* object, const Bounds& box, float alpha, bool world,
                     bool scenery, float letters, float pitch) {
    if (!recordLayout || box.Empty()) return;
    placed.push_back({kind, object, view::Box{box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY}, alpha,
                      world, scenery, letters, pitch});
}

void Renderer::Bounds::Add(Vector2 p) {
    const SDL_FPoint q = ToPixels(p);
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
}

Renderer::Renderer(SDL_Renderer* r, Options o)
    : renderer(r), options(std::move(o)), cache(options.pictureCacheDir) {
    if (options.assetDir.empty()) {
        options.assetDir = FindAssetDir();
        // An installation without its pictures still plays, on placeholder shapes: say so.
        if (options.assetDir.empty())
            engine::Log::Error("No pictures: there is no assets folder beside the program or in the working folder; "
                               "drawing placeholder shapes");
    }
    const std::string fontPath = options.fontPath.empty() ? AssetPath(options.assetDir, kDisplayFont) : options.fontPath;
    SDL_RWops* fontFile = fontPath.empty() ? nullptr : SDL_RWFromFile(fontPath.c_str(), "rb");
    font = fontFile ? TTF_OpenFontRW(fontFile, 1, 32) : nullptr;
    if (!font)
        engine::Log::Error("Cannot open the font " + (fontPath.empty() ? std::string(kDisplayFont) : fontPath) + ": " +
                           TTF_GetError() + "; texts are not drawn");
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    dot = MakeDot(renderer);
    // The software renderer's textures are plain memory: pictures are rasterised straight into
    // them, with no second copy of their pixels on the way.
    SDL_RendererInfo info;
    writeInPlace = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer))
        if (SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) opaqueFormat = SDL_PIXELFORMAT_RGB888;
}

Renderer::~Renderer() {
    SceneChanged();
    if (dot) SDL_DestroyTexture(dot);
    if (font) TTF_CloseFont(font);
}

void Renderer::SceneChanged() {
    FinishPictures();
    prefetch.clear();
    for (auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes) SDL_DestroyTexture(r.texture);
    rasters.clear();
    for (auto& [sprite, texture] : bitmaps)
        if (texture) SDL_DestroyTexture(texture);
    bitmaps.clear();
    flatTints.clear();
    for (auto& [key, entry] : texts) DropText(entry);
    texts.clear();
    newestKeyOf.clear();
    madeSizes.clear();
    // The drawing refers to textures that are gone: never compare with it or play it again.
    list.Clear();
    previous.Clear();
    unchanged = false;
    sceneFirstFrame = frame + 1;
}

void Renderer::DeviceReset() {
    SceneChanged();  // lets go of every picture and text, and of the drawing that refers to them
    if (dot) SDL_DestroyTexture(dot);
    dot = MakeDot(renderer);
}

view::PictureShelf& Renderer::StartFrame(double scaledSeconds, double unscaledSeconds, const PressedFn& pressed) {
    ++frame;
    isPressed = pressed;
    scaledDt = static_cast<float>(scaledSeconds);
    unscaledDt = static_cast<float>(unscaledSeconds);
    clock += scaledDt;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    const float lastScale = rasterScale;
    rasterScale = std::clamp(std::min(sx, sy), atCanvasSize ? 1.0f : kSmallestScale, 4.0f);
    scaleChanged = rasterScale != lastScale && !atCanvasSize;
    Tidy();
    refineLeft = kRefinePixelsPerFrame * 4;
    pixelsMade = 0;
    resizeLeft = static_cast<long long>(kResizePixelsPerFrame * rasterScale * rasterScale);
    coreLookLeft = kCoreLookPixelsPerFrame;
    list.Clear();
    list.SetClearColor(kBackdrop);
    placed.clear();
    fullestWorldMeter = 0;
    dimmedThisFrame = false;
    worldDimmed = false;
    tapTargets.clear();
    controlsLastFrame.swap(controlsDrawn);
    controlsDrawn.clear();
    return *this;
}

void Renderer::Record(const view::Frame& drawn) {
    light = drawn.light;
    cameraOrtho = drawn.cameraOrtho;
    Play(drawn);
    for (const view::Frame::Prefetch& ahead : drawn.prefetch) Prefetch(ahead);

    DrawTapHands();
    DrawDangerGlow();
    FinishPictures();
    RunPrefetch();
    unchanged = lastNewTexture != frame && list == previous;
    previous = list;
}

void Renderer::Draw() const {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    // A scene's first frame draws its drafts enlarged, and SDL's software renderer smooths each
    // band of an enlarged copy into a temporary of its own: each a fresh mapping of its own
    // (pictures are mapped apart, RunWindow), whose every page faults in, a full-screen
    // backdrop's some two thousand. Kept in the heap for this draw, the bands reuse the pages
    // of the one before.
    const bool drafts = std::any_of(rasters.begin(), rasters.end(), [](const auto& sprite) {
        return std::any_of(sprite.second.begin(), sprite.second.end(), [](const Raster& r) { return r.draft; });
    });
    if (writeInPlace && frame <= sceneFirstFrame && drafts) {
        mallopt(M_MMAP_THRESHOLD, kScratchInHeapBytes);
        mallopt(M_TRIM_THRESHOLD, kScratchInHeapBytes);
        list.Execute(renderer);
        mallopt(M_MMAP_THRESHOLD, kPicturesMappedFromBytes);
        mallopt(M_TRIM_THRESHOLD, kPicturesMappedFromBytes);
        malloc_trim(0);
        return;
    }
#endif
    list.Execute(renderer);
}

void Renderer::Play(const view::Frame& drawn) {
    using Kind = view::DrawItem::Kind;
    itemBounds.assign(drawn.items.size(), Bounds{});
    for (size_t i = 0; i < drawn.items.size(); ++i) {
        const view::DrawItem& item = drawn.items[i];
        Bounds& box = itemBounds[i];
        switch (item.kind) {
        case Kind::Image:
            DrawImage(item, &box);
            break;
        case Kind::Hit:  // the walk's pointer targets have it
            break;
        case Kind::Slider:
            DrawSlider(item, &box);
            break;
        case Kind::Text:
            DrawText(item, &box);
            break;
        case Kind::Particles:
            DrawParticles(item);
            break;
        case Kind::Group:
            for (size_t k = item.first; k < i; ++k) box.Merge(itemBounds[k]);
            if (box.Empty()) box.Add(item.at);
            break;
        case Kind::Badge:
            DrawBadge(item.sprite, itemBounds[item.first], item.alpha);
            break;
        }
    }
}

void Renderer::Tidy() {
    // Once a second. Texts that change (the score, floating points) leave old textures behind:
    // drop the ones not drawn for a while, never one drawn in the previous frame, whose
    // address the comparison with that frame relies on.
    if (frame % 60 != 0) return;
    if (keepTextures) return;
    // A sprite drawn at two sizes at once (two copies) keeps both while they are drawn; of the
    // sizes no longer drawn only the newest stays.
    for (auto& [sprite, sizes] : rasters) {
        if (sizes.size() < 2) continue;
        uint64_t newest = 0;
        for (const Raster& r : sizes) newest = std::max(newest, r.lastUsed);
        std::erase_if(sizes, [&](const Raster& r) {
            if (r.lastUsed == newest || r.lastUsed + 1 >= frame) return false;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.lastUsed + kTextKeepFrames < frame) {
            DropText(it->second);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(newestKeyOf, [&](const auto& entry) { return !texts.contains(entry.second); });
}

} // namespace sdl
