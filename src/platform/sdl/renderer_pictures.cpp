// The pictures of a scene. Sections, in order:
//   HasPicture        a sprite's file (SVG or PNG), read once
//   PictureFor        a picture near the size asked for, else a new texture whose pixels come
//                     when the frame's walk is over
//   MakeRoom, Budget  what the pictures take together, and which go when it is short
//   DropPicturesOffScreen  all that are not on screen, when the system is short of memory
//   FinishPictures    rasterising the frame's new ones in batches, on worker threads
//   FromCache         a scene's first frame reads them back from the disk and keeps new ones
#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/log.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/svg_raster.h"
#include "platform/sdl/renderer_parts.h"

namespace sdl {

using namespace render;

namespace {

// A picture made for one size serves sizes it is at most this much smaller or larger than;
// beyond that a new one is rasterised. Pulses, pressed buttons and most of a zoom reuse one.
constexpr float kReuseBelow = 0.9f, kReuseAbove = 1.5f;
// Over the picture budget a picture is made at a smaller scale, down to this much of its size.
constexpr double kSmallestShrink = 0.5;
// A quick first draft of a picture is made at this much of its size.
constexpr double kDraftScale = 0.25;
constexpr long long kRasterBatchPixels = 1'000'000;  // a big picture alone, or several small ones
constexpr long long kCoreMinPixels = 128 * 128;  // a picture this big is looked at for an opaque core

// The colour of a surface whose every pixel is the same, else nothing.
std::optional<SDL_Color> FlatColor(SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return std::nullopt;
    const auto* first = static_cast<const Uint32*>(argb->pixels);
    bool flat = true;
    for (int y = 0; y < argb->h && flat; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if (row[x] != *first) {
                flat = false;
                break;
            }
    }
    const Uint32 p = argb->w > 0 && argb->h > 0 ? *first : 0;
    SDL_FreeSurface(argb);
    if (!flat) return std::nullopt;
    return SDL_Color{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), static_cast<Uint8>(p >> 24)};
}

} // namespace

bool Renderer::HasPicture(const std::string& sprite) {
    if (options.assetDir.empty() || sprite.empty()) return false;
    auto file = spriteFiles.find(sprite);
    if (file == spriteFiles.end()) {
        SpriteFile found;
        for (const char* ext : {".svg", ".png"}) {
            std::string p = AssetPath(options.assetDir, sprite + ext);
            if (AssetExists(p)) {
                found.path = std::move(p);
                found.svg = std::string_view(ext) == ".svg";
                break;
            }
        }
        if (found.svg) {
            // Read once; a file that cannot be read is no picture.
            found.text = ReadAsset(found.path).value_or(std::string());
            float box[4];
            found.cuttable = !found.text.empty() && ReadViewBox(found.text, box);
            if (found.cuttable && (box[0] < 0 || box[1] < 0)) {
                const float w = box[2] + 2 * box[0], h = box[3] + 2 * box[1];
                if (w > 0 && h > 0) found.bleed = {std::max(0.0f, -box[0] / w), std::max(0.0f, -box[1] / h)};
            }
            if (float letters[2]; found.cuttable && ReadLettering(found.text, letters)) {
                found.letters = letters[0] / box[3];
                found.pitch = letters[1] / box[3];
            }
            found.hash = TextHash(found.text);
            if (found.text.empty()) {
                engine::Log::Error("Cannot read the picture " + found.path);
                found = {};
            }
        }
        file = spriteFiles.emplace(sprite, std::move(found)).first;
    }
    return !file->second.path.empty();
}

Renderer::Picture Renderer::PictureFor(const std::string& sprite, int width, int height, SDL_FRect window,
                                       bool overlay) {
    if (!HasPicture(sprite)) return {};
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * rasterScale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * rasterScale)));
    const SpriteFile& file = spriteFiles[sprite];
    if (!file.svg) {
        // A bitmap is drawn as it is, scaled.
        auto cached = bitmaps.find(sprite);
        if (cached != bitmaps.end()) return {cached->second};
        SDL_Texture* texture = nullptr;
        if (SDL_Surface* surface = IMG_Load(file.path.c_str())) {
            texture = SDL_CreateTextureFromSurface(renderer, surface);
            // A flat tint (the curtain, the panels' backdrops) is drawn as a filled rectangle:
            // scaling a texture up to the screen and blending it costs the software renderer
            // several times more, and smooth scaling a screen-sized temporary surface first.
            if (const auto flat = FlatColor(surface)) flatTints[sprite] = *flat;
            SDL_FreeSurface(surface);
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        } else {
            engine::Log::Error("Cannot load the picture " + file.path + ": " + IMG_GetError());
        }
        bitmaps.emplace(sprite, texture);
        return {texture};
    }
    // The window asked for, in pixels of the whole picture; one that cannot be cut is made whole.
    const auto wanted = [&](float f, int side) { return std::clamp(f, 0.0f, 1.0f) * static_cast<float>(side); };
    float x0 = wanted(window.x, width), x1 = wanted(window.x + window.w, width);
    float y0 = wanted(window.y, height), y1 = wanted(window.y + window.h, height);
    if (!file.cuttable) x0 = y0 = 0, x1 = static_cast<float>(width), y1 = static_cast<float>(height);
    // An SVG made for a size near this one, holding at least that window, serves; the nearest wins.
    std::vector<Raster>& sizes = rasters[sprite];
    Raster* best = nullptr;
    float bestScore = 1e30f;
    for (Raster& r : sizes) {
        const float kx = static_cast<float>(r.width) / static_cast<float>(width);
        const float ky = static_cast<float>(r.height) / static_cast<float>(height);
        if (kx < kReuseBelow || kx > kReuseAbove || ky < kReuseBelow || ky > kReuseAbove) continue;
        constexpr float kSlack = 1;  // pixels: rounding of the window's edges
        if (static_cast<float>(r.part.x) / kx > x0 + kSlack || static_cast<float>(r.part.x + r.part.w) / kx < x1 - kSlack ||
            static_cast<float>(r.part.y) / ky > y0 + kSlack || static_cast<float>(r.part.y + r.part.h) / ky < y1 - kSlack)
            continue;
        // A draft serves only while nothing better is there.
        const float score = std::fabs(std::log(kx)) + std::fabs(std::log(ky)) + (r.draft ? 100.0f : 0.0f);
        if (score < bestScore) {
            bestScore = score;
            best = &r;
        }
    }
    auto holding = [](const Raster& r) {
        return Picture{r.texture, static_cast<float>(r.part.x) / static_cast<float>(r.width),
                       static_cast<float>(r.part.y) / static_cast<float>(r.height),
                       static_cast<float>(r.part.x + r.part.w) / static_cast<float>(r.width),
                       static_cast<float>(r.part.y + r.part.h) / static_cast<float>(r.height)};
    };
    // A draft is made again in full in the frames after the first, a few pixels' worth a frame.
    const bool refine = best && best->draft && frame > sceneFirstFrame && refineLeft > 0 && !atCanvasSize;
    if (best && !refine) {
        best->lastUsed = frame;
        if (!aheadOfNeed) best->ahead = false;
        LookForCore(*best);
        return holding(*best);
    }
    if (refine) refineLeft -= 1LL * best->part.w * best->part.h * 4;  // about its full size's pixels
    // A new window reaches out to a grid of sixteenths of the screen, so that a camera moving
    // a little keeps drawing the same one.
    const float cellX = kCanvasWidth * rasterScale / 16, cellY = kCanvasHeight * rasterScale / 16;
    SDL_Rect part{0, 0, width, height};
    if (file.cuttable && (x0 > 0 || y0 > 0 || x1 < static_cast<float>(width) || y1 < static_cast<float>(height))) {
        const int px0 = std::max(0, static_cast<int>(std::floor(x0 / cellX) * cellX));
        const int py0 = std::max(0, static_cast<int>(std::floor(y0 / cellY) * cellY));
        const int px1 = std::min(width, static_cast<int>(std::ceil(std::ceil(x1 / cellX) * cellX)));
        const int py1 = std::min(height, static_cast<int>(std::ceil(std::ceil(y1 / cellY) * cellY)));
        part = {px0, py0, std::max(1, px1 - px0), std::max(1, py1 - py0)};
    }
    // The scenery at a new size while the camera zooms (the close-in after a bust) within the
    // frame's allowance: past it, a picture made before the zoom stands in, stretched, and the
    // new size comes in a later frame. A backdrop bigger than the allowance stays stretched
    // while the camera is that close: made anew it would hold up a frame for a screenful (60 ms
    // on one thread), at every step of the close-in.
    const long long resizePixels = 1LL * part.w * part.h;
    // Made ahead of need, a picture is wanted at just that size: nothing stands in for it.
    const bool resized = !overlay && !aheadOfNeed && !keepTextures && !atCanvasSize && frame > sceneFirstFrame && !refine;
    if (resized && resizePixels > resizeLeft)
        if (Raster* standIn = StandIn(sizes, width, height, x0, y0, x1, y1)) {
            standIn->lastUsed = frame;
            return holding(*standIn);
        }
    if (resized && !sizes.empty()) resizeLeft -= resizePixels;
    // A zooming camera makes a new size every few frames, a full-screen backdrop up to a
    // screenful: the sizes not drawn in this frame go first, so that no more than one of them
    // is alive at once. (This frame then differs from the last one by its new pixels anyway,
    // so nothing compares the last frame's drawing with the textures that went.)
    if (!keepTextures)
        std::erase_if(sizes, [&](const Raster& r) {
            if (r.lastUsed >= frame || r.ahead) return false;  // one made ahead of need waits for its panel
            SDL_DestroyTexture(r.texture);
            return true;
        });
    // The pictures share a budget: over it, the ones drawn longest ago go (pictures made ahead of
    // need first); what still does not fit is made at a smaller scale and drawn enlarged.
    double shrinkBy = 1;
    const long long need = 4LL * part.w * part.h;
    if (!keepTextures && PictureBytes() + need > Budget()) {
        MakeRoom(need);
        const long long room = std::max(0LL, Budget() - PictureBytes());
        if (room < need && !overlay) shrinkBy = std::max(kSmallestShrink, std::sqrt(static_cast<double>(room) / need));
    }
    // A texture has at most this many pixels a side: a bigger window is made at a smaller scale.
    constexpr int kMaxSide = 4096;
    shrinkBy = std::min({shrinkBy, static_cast<double>(kMaxSide) / part.w, static_cast<double>(kMaxSide) / part.h});
    // A scene's first frame, what a start waits for, makes the pictures not kept on disk as
    // quick drafts, a sixteenth of the pixels drawn enlarged (mostly under the curtain a first
    // scene opens with), then made in full in the next frames.
    bool keptOpaque = false;
    const bool kept = frame <= sceneFirstFrame &&
                      cache.Has(PictureKey(file.hash, width, height, part.x, part.y, part.w, part.h), keptOpaque);
    const bool draft = frame <= sceneFirstFrame && !atCanvasSize && !refine && !kept;
    if (draft) shrinkBy = std::min(shrinkBy, kDraftScale);
    // What is rasterised: the window at that scale (the raster keeps the sizes it stands for,
    // so that it goes on serving them).
    int madeWidth = width, madeHeight = height;
    SDL_Rect made = part;
    if (shrinkBy < 1) {
        const auto shrink = [k = shrinkBy](int v) { return static_cast<int>(std::floor(v * k)); };
        madeWidth = std::max(1, shrink(width));
        madeHeight = std::max(1, shrink(height));
        made.x = std::min(shrink(part.x), madeWidth - 1);
        made.y = std::min(shrink(part.y), madeHeight - 1);
        made.w = std::clamp(shrink(part.w), 1, std::min(kMaxSide, madeWidth - made.x));
        made.h = std::clamp(shrink(part.h), 1, std::min(kMaxSide, madeHeight - made.y));
    }
    // Its pixels come when the frame's walk is over, together with the frame's other new ones.
    // A sprite seen to be opaque (here, or when it was kept) is made in the window's own
    // format: copied without converting.
    const bool opaque = file.opaque || (kept && keptOpaque && shrinkBy == 1);
    const Uint32 format = writeInPlace && opaque && opaqueFormat ? opaqueFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
    SDL_Texture* texture = SDL_CreateTexture(renderer, format,
                                             writeInPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                             made.w, made.h);
    if (!texture) {
        engine::Log::Error("Cannot make a texture for " + file.path + ": " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    sizes.push_back({texture, width, height, part, 4LL * made.w * made.h, frame, overlay, draft, cameraOrtho, aheadOfNeed, nullptr, false});
    ++picturesMade;
    pixelsMade += 1LL * made.w * made.h;
    auto& before = madeSizes[sprite];
    if (std::find(before.begin(), before.end(), std::pair{made.w, made.h}) != before.end())
        ++picturesRemade;
    else
        before.emplace_back(made.w, made.h);
    lastNewTexture = frame;
    pending.push_back({sprite, texture, madeWidth, madeHeight, made, draft, refine});
    StartRaster(pending.back());
    return holding(sizes.back());
}

void Renderer::LookForCore(Raster& r) {
    // A big picture's opaque inside is copied without blending (bench/window_sizes.py: most of
    // a frame was blending). Looked for in the frames after a scene's first, a few a frame; a
    // draft is not drawn long enough to be worth it.
    if (r.coreLooked || frame <= sceneFirstFrame || coreLookLeft <= 0) return;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0 || 1LL * outW * outH > kCoreMostTargetPixels) return;
    if (std::any_of(pending.begin(), pending.end(), [&](const PendingRaster& p) { return p.texture == r.texture; }))
        return;  // its pixels are still to come
    int w = 0, h = 0;
    SDL_QueryTexture(r.texture, nullptr, nullptr, &w, &h);
    const long long pixels = 1LL * w * h;
    // One made smaller is drawn enlarged, never at its own size.
    if (!writeInPlace || r.draft || IsOpaque(r.texture) || w < r.part.w || pixels < kCoreMinPixels) {
        r.coreLooked = !r.draft;
        return;
    }
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(r.texture, nullptr, &data, &pitch) != 0) return;
    auto core = std::make_unique<OpaqueCore>(FindOpaqueCore(data, pitch, w, h));
    SDL_UnlockTexture(r.texture);
    coreLookLeft -= pixels;
    r.coreLooked = true;
    if (core->bands.empty()) return;
    SetOpaqueCore(r.texture, core.get());
    r.core = std::move(core);
}

Renderer::Raster* Renderer::StandIn(std::vector<Raster>& sizes, int width, int height, float x0, float y0, float x1,
                                    float y1) {
    Raster* best = nullptr;
    float bestScore = 1e30f;
    for (Raster& r : sizes) {
        // Only for a camera that zooms: a window resized, or its pixels' density changed, makes
        // its pictures anew (once).
        if (r.ortho == cameraOrtho || r.draft) continue;
        const float kx = static_cast<float>(r.width) / static_cast<float>(width);
        const float ky = static_cast<float>(r.height) / static_cast<float>(height);
        constexpr float kSlack = 1;
        if (static_cast<float>(r.part.x) / kx > x0 + kSlack || static_cast<float>(r.part.x + r.part.w) / kx < x1 - kSlack ||
            static_cast<float>(r.part.y) / ky > y0 + kSlack || static_cast<float>(r.part.y + r.part.h) / ky < y1 - kSlack)
            continue;
        const float score = std::fabs(std::log(kx)) + std::fabs(std::log(ky));
        if (score < bestScore) {
            bestScore = score;
            best = &r;
        }
    }
    return best;
}

void Renderer::MakeRoom(long long need) {
    // Oldest first, the scenery before the overlay; never one drawn in this frame or the last
    // (the frame's own pictures, some still to be drawn again: pushing them out would make
    // them all again, frame after frame, whenever one new picture comes) nor one whose pixels
    // are still to come. What still does not fit is made smaller.
    struct Candidate {
        uint64_t used;
        bool overlay;
        const std::string* sprite;
    };
    std::vector<Candidate> byAge;
    for (const auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes)
            if (r.lastUsed + 1 < frame && !r.ahead) byAge.push_back({r.lastUsed, r.overlay, &sprite});
    std::sort(byAge.begin(), byAge.end(), [](const Candidate& a, const Candidate& b) {
        return a.used != b.used ? a.used < b.used : a.overlay != b.overlay ? !a.overlay : *a.sprite < *b.sprite;
    });
    long long bytes = PictureBytes();
    for (const Candidate& c : byAge) {
        if (bytes + need <= Budget()) break;
        std::erase_if(rasters[*c.sprite], [&](const Raster& r) {
            if (r.lastUsed != c.used || r.overlay != c.overlay || r.ahead) return false;
            bytes -= r.bytes;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    }
}

long long Renderer::DropPicturesOffScreen() {
    long long freed = 0;
    for (auto& [sprite, sizes] : rasters)
        std::erase_if(sizes, [&](const Raster& r) {
            if (r.lastUsed >= frame) return false;
            freed += r.bytes;
            SDL_DestroyTexture(r.texture);
            return true;
        });
    prefetch.clear();  // ahead of need is not now
    return freed;
}

long long Renderer::Budget() const {
    // Set for the canvas's own size: a window drawing it at twice the scale needs four times.
    const double k = static_cast<double>(rasterScale) * rasterScale;
    return pictureBudget > std::numeric_limits<long long>::max() / 16 ? pictureBudget
                                                                       : static_cast<long long>(pictureBudget * k);
}

long long Renderer::PictureBytes() const {
    long long bytes = 0;
    for (const auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes) bytes += r.bytes;
    return bytes;
}

std::vector<Renderer::PictureInfo> Renderer::Pictures() const {
    std::vector<PictureInfo> out;
    for (const auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes) out.push_back({sprite, r.overlay, r.bytes < 4LL * r.part.w * r.part.h});
    return out;
}

void Renderer::StartRaster(PendingRaster& p) {
    // Rasterised on the workers while the walk goes on (its texts, its other pictures), unless
    // a scene's first frame may read it back from the disk, which it does when the walk is over.
#if defined(__EMSCRIPTEN__)
    return;  // a page's workers come from a pool of its own, started as the page loads
#endif
    if (!writeInPlace || (cache.Enabled() && frame <= sceneFirstFrame && !p.draft)) return;
    RasterRequest request{&spriteFiles[p.sprite].text, p.width, p.height, p.part};
    if (SDL_LockTexture(p.texture, nullptr, &request.pixels, &request.pitch) != 0) return;
    p.request = request;
    p.job = started.Add(request);
}

void Renderer::FinishPictures() {
    if (pending.empty()) return;
    std::vector<RasterResult> early = started.Finish();
    // In batches of a bounded number of pixels: a scene's first frame would otherwise hold
    // every one of its pictures twice at once, as a surface and as a texture.
    for (size_t first = 0; first < pending.size();) {
        size_t end = first;
        long long pixels = 0;
        auto area = [](const PendingRaster& p) { return static_cast<long long>(p.part.w) * p.part.h; };
        while (end < pending.size() && (end == first || pixels + area(pending[end]) <= kRasterBatchPixels)) {
            pixels += area(pending[end]);
            ++end;
        }
        FinishBatch(first, end, early);
        first = end;
    }
    pending.clear();
}

uint64_t Renderer::CacheKey(const PendingRaster& p) {
    return PictureKey(spriteFiles[p.sprite].hash, p.width, p.height, p.part.x, p.part.y, p.part.w, p.part.h);
}

bool Renderer::FromCache(const PendingRaster& p) {
    bool opaque = false, read = false;
    if (writeInPlace) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(p.texture, nullptr, &pixels, &pitch) != 0) return false;
        read = cache.Read(CacheKey(p), p.part.w, p.part.h, pixels, pitch, opaque);
        SDL_UnlockTexture(p.texture);
    } else {
        std::vector<Uint32> pixels(static_cast<size_t>(p.part.w) * static_cast<size_t>(p.part.h));
        read = cache.Read(CacheKey(p), p.part.w, p.part.h, pixels.data(), p.part.w * 4, opaque) &&
               SDL_UpdateTexture(p.texture, nullptr, pixels.data(), p.part.w * 4) == 0;
    }
    if (read) Settle(p, opaque);
    picturesReadBack += read;
    return read;
}

void Renderer::FinishBatch(size_t first, size_t end, std::vector<RasterResult>& early) {
    // A scene's first frame, which is what a start waits for, reads its pictures back from the
    // disk when they were kept there, and keeps those it makes.
    const bool firstFrame = cache.Enabled() && frame <= sceneFirstFrame;
    std::vector<size_t> made;
    std::vector<RasterRequest> requests;
    for (size_t i = first; i < end; ++i) {
        const PendingRaster& p = pending[i];
        if (p.job != PendingRaster::kNotStarted) continue;
        if (firstFrame && !p.draft && FromCache(p)) continue;
        RasterRequest request{&spriteFiles[p.sprite].text, p.width, p.height, p.part};
        if (writeInPlace && SDL_LockTexture(p.texture, nullptr, &request.pixels, &request.pitch) != 0)
            request.pixels = nullptr;
        requests.push_back(request);
        made.push_back(i);
    }
    std::vector<RasterResult> results;
    if (!requests.empty()) results = RasterizeAll(requests);
    // In the order they were asked for, those started during the walk with the others.
    for (size_t i = first, k = 0; i < end; ++i) {
        const PendingRaster& p = pending[i];
        if (p.job != PendingRaster::kNotStarted) {
            Land(p, firstFrame, p.request, early[p.job]);
        } else if (k < made.size() && made[k] == i) {
            Land(p, firstFrame, requests[k], results[k]);
            ++k;
        }
    }
}

void Renderer::Land(const PendingRaster& p, bool firstFrame, const RasterRequest& request, RasterResult& r) {
    if (r.ok) {
        if ((firstFrame || p.keep) && !p.draft && cache.Enabled()) {
            if (request.pixels)
                cache.Write(CacheKey(p), p.part.w, p.part.h, request.pixels, request.pitch, r.opaque);
            else if (r.surface)
                cache.Write(CacheKey(p), p.part.w, p.part.h, r.surface->pixels, r.surface->pitch, r.opaque);
        }
        if (r.surface) SDL_UpdateTexture(p.texture, nullptr, r.surface->pixels, r.surface->pitch);
        if (request.pixels) SDL_UnlockTexture(p.texture);
        SDL_FreeSurface(r.surface);
        Settle(p, r.opaque);
    } else {
        // Drawn clear this once; from the next frame on, its placeholder.
        if (request.pixels) {
            for (int y = 0; y < p.part.h; ++y)
                std::memset(static_cast<Uint8*>(request.pixels) + static_cast<size_t>(y) * request.pitch, 0,
                            static_cast<size_t>(p.part.w) * 4);
            SDL_UnlockTexture(p.texture);
        } else {
            std::vector<Uint32> clear(static_cast<size_t>(p.part.w) * static_cast<size_t>(p.part.h), 0);
            SDL_UpdateTexture(p.texture, nullptr, clear.data(), p.part.w * 4);
        }
        engine::Log::Error("Cannot rasterise the picture " + spriteFiles[p.sprite].path + ": " + r.error);
        spriteFiles[p.sprite] = {};
    }
}

void Renderer::Settle(const PendingRaster& p, bool opaque) {
    spriteFiles[p.sprite].opaque = opaque;
    Uint32 format = 0;
    SDL_QueryTexture(p.texture, &format, nullptr, nullptr, nullptr);
    const Uint32 wanted = opaque && opaqueFormat ? opaqueFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
    SDL_Texture* texture = p.texture;
    if (writeInPlace && format != wanted) {
        // Its pixels move to a texture of the format it turned out to need (the same layout
        // of four bytes a pixel, the alpha byte read or not): the window's own when opaque.
        SDL_Texture* moved = SDL_CreateTexture(renderer, wanted, SDL_TEXTUREACCESS_STREAMING, p.part.w, p.part.h);
        void *from = nullptr, *to = nullptr;
        int fromPitch = 0, toPitch = 0;
        if (moved && SDL_LockTexture(p.texture, nullptr, &from, &fromPitch) == 0) {
            if (SDL_LockTexture(moved, nullptr, &to, &toPitch) == 0) {
                for (int y = 0; y < p.part.h; ++y)
                    std::memcpy(static_cast<Uint8*>(to) + static_cast<size_t>(y) * toPitch,
                                static_cast<const Uint8*>(from) + static_cast<size_t>(y) * fromPitch,
                                static_cast<size_t>(p.part.w) * 4);
                SDL_UnlockTexture(moved);
                texture = moved;
            }
            SDL_UnlockTexture(p.texture);
        }
        if (texture == moved) {
            SDL_SetTextureBlendMode(moved, SDL_BLENDMODE_BLEND);
            for (Raster& r : rasters[p.sprite])
                if (r.texture == p.texture) r.texture = moved;
            list.Retexture(p.texture, moved);
            SDL_DestroyTexture(p.texture);
        } else if (moved) {
            SDL_DestroyTexture(moved);
        }
    }
    if (opaque) MarkOpaque(texture);
}

} // namespace sdl
