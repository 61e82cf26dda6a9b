// Where a copy lands is worked out as SDL 2's renderer does it (SDL_RenderCopyF, then the
// software renderer's queue and SDL_UpperBlit): the destination tested against the viewport in
// the list's units, scaled, each of its numbers truncated, moved by the viewport, clipped to it.
#include "platform/sdl/direct_copies.h"

#include <cmath>
#include <cstring>

#include "platform/sdl/pixel_blend.h"

namespace sdl {
namespace {

bool enabledEverywhere = true;
long long drawn = 0;

// SDL_HasIntersectionF: empty rectangles meet nothing; edges that only touch do not meet.
bool Meets(const SDL_FRect& a, const SDL_FRect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
    const auto overlap = [](float aMin, float aLen, float bMin, float bLen) {
        float lo = aMin, hi = aMin + aLen;
        if (bMin > lo) lo = bMin;
        if (bMin + bLen < hi) hi = bMin + bLen;
        return hi > lo;
    };
    return overlap(a.x, a.w, b.x, b.w) && overlap(a.y, a.h, b.y, b.h);
}

} // namespace

void DirectCopies::SetEnabled(bool enabled) { enabledEverywhere = enabled; }
long long DirectCopies::Drawn() { return drawn; }

DirectCopies::DirectCopies(SDL_Renderer* r) : renderer(r) {
    SDL_RendererInfo info{};
    if (!enabledEverywhere || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE))
        return;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    target = SDL_GetRenderTarget(renderer);
    if (target) {
        if (SDL_QueryTexture(target, &format, nullptr, &width, &height) != 0) return;
    } else {
        window = SDL_RenderGetWindow(renderer);
        if (!window || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
        format = SDL_GetWindowPixelFormat(window);
    }
    if (format != SDL_PIXELFORMAT_RGB888 || width <= 0 || height <= 0 || !BlendMatchesSdl(format)) return;
    // The viewport in the target's pixels: at a scale of 1, SDL gives it as it keeps it.
    SDL_RenderGetScale(renderer, &kx, &ky);
    if (kx <= 0 || ky <= 0) return;
    SDL_RenderSetScale(renderer, 1, 1);
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderSetScale(renderer, kx, ky);
    viewSize = {0, 0, static_cast<float>(static_cast<double>(viewport.w) / kx),
                static_cast<float>(static_cast<double>(viewport.h) / ky)};
    // A texture target is read back whole and written back whole: only where SDL draws on all of it.
    if (target && (viewport.x != 0 || viewport.y != 0 || viewport.w != width || viewport.h != height)) return;
    const SDL_Rect all{0, 0, width, height};
    if (!SDL_IntersectRect(&viewport, &all, &viewport)) return;
    on = true;
}

bool DirectCopies::Ready() {
    if (!sdlPending) return true;
    if (target) {
        // SDL_RenderReadPixels draws what is queued first.
        readBack.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, readBack.data(), width * 4) != 0) {
            on = false;
            return false;
        }
        pixels = reinterpret_cast<Uint8*>(readBack.data());
        pitch = width * 4;
    } else {
        SDL_RenderFlush(renderer);
        // The surface the software renderer draws on is the window's.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || surface->w != width || surface->h != height || !surface->format ||
            surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) {
            on = false;
            return false;
        }
        pixels = static_cast<Uint8*>(surface->pixels);
        pitch = surface->pitch;
    }
    sdlPending = false;
    return true;
}

void DirectCopies::BeforeSdl() {
    if (ownPending && target) SDL_UpdateTexture(target, nullptr, readBack.data(), width * 4);
    ownPending = false;
    sdlPending = true;
}

bool DirectCopies::Copy(const DrawCommand& c) {
    if (!on || c.kind != DrawCommand::Kind::Copy || c.angle != 0 || c.flip != SDL_FLIP_NONE || c.color.a != 255)
        return false;
    if (!IsColoured(c.texture) && (c.color.r != 255 || c.color.g != 255 || c.color.b != 255)) return false;
    int w = 0, h = 0;
    if (SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0) return false;
    // The list plays a copy that is not at its own size in bands (draw_list.cpp): SDL's.
    const SDL_Rect given = c.src.w > 0 && c.src.h > 0 ? c.src : SDL_Rect{0, 0, w, h};
    if (std::abs(c.dst.w * kx - static_cast<float>(given.w)) >= 0.5f ||
        std::abs(c.dst.h * ky - static_cast<float>(given.h)) >= 0.5f)
        return false;
    return Land(c.texture, c.src.w > 0 && c.src.h > 0 ? &c.src : nullptr, c.dst, !IsOpaque(c.texture));
}

bool DirectCopies::RenderCopy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, bool blend) {
    // Only what SDL would draw untinted and unfaded.
    Uint8 r = 0, g = 0, b = 0, a = 0;
    if (!on || SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 || SDL_GetTextureAlphaMod(texture, &a) != 0 ||
        (r & g & b & a) != 255)
        return false;
    return Land(texture, src, dst, blend);
}

bool DirectCopies::Land(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, bool blend) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != (blend ? Uint32{SDL_PIXELFORMAT_ARGB8888} : Uint32{SDL_PIXELFORMAT_RGB888}))
        return false;
    SDL_Rect from{0, 0, w, h};
    if (src && !SDL_IntersectRect(src, &from, &from)) return true;  // SDL draws nothing
    if (!Meets(dst, viewSize)) return true;
    const int x = static_cast<int>(dst.x * kx), y = static_cast<int>(dst.y * ky);
    if (static_cast<int>(dst.w * kx) != from.w || static_cast<int>(dst.h * ky) != from.h) return false;  // scaled
    if (!Ready()) return false;
    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &texelPitch) != 0) return false;
    Put(static_cast<const Uint8*>(texels), texelPitch, from, viewport.x + x, viewport.y + y, blend);
    SDL_UnlockTexture(texture);
    return true;
}

void DirectCopies::Put(const Uint8* texels, int texelPitch, SDL_Rect src, int x, int y, bool blend) {
    // SDL_UpperBlit's clipping to the viewport.
    if (const int dx = viewport.x - x; dx > 0) src.w -= dx, x += dx, src.x += dx;
    if (const int dx = x + src.w - viewport.x - viewport.w; dx > 0) src.w -= dx;
    if (const int dy = viewport.y - y; dy > 0) src.h -= dy, y += dy, src.y += dy;
    if (const int dy = y + src.h - viewport.y - viewport.h; dy > 0) src.h -= dy;
    if (src.w <= 0 || src.h <= 0) return;
    for (int row = 0; row < src.h; ++row) {
        const auto* from = reinterpret_cast<const Uint32*>(texels + static_cast<size_t>(src.y + row) * texelPitch) + src.x;
        auto* to = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y + row) * pitch) + x;
        if (blend)
            BlendRow(from, to, src.w);
        else
            std::memcpy(to, from, static_cast<size_t>(src.w) * 4);
    }
    ownPending = true;
    ++drawn;
}

} // namespace sdl
