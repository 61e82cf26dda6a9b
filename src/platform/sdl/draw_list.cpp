// Recording and playing one frame's draw calls.
#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sdl/direct_copies.h"

namespace sdl {
namespace {
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
char opaqueMark;  // its address tags the opaque textures
char colouredMark;  // and this one the textures made in their colour
template <class T>
bool SameMemory(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.blend == b.blend && a.flip == b.flip && a.texture == b.texture &&
           SameColor(a.color, b.color) && SameRect(a.dst, b.dst) && SameRect(a.src, b.src) && a.angle == b.angle &&
           a.first == b.first &&
           a.count == b.count;
}
} // namespace

void MarkOpaque(SDL_Texture* texture) { SDL_SetTextureUserData(texture, &opaqueMark); }
bool IsOpaque(SDL_Texture* texture) { return texture && SDL_GetTextureUserData(texture) == &opaqueMark; }
void MarkColoured(SDL_Texture* texture) { SDL_SetTextureUserData(texture, &colouredMark); }
bool IsColoured(SDL_Texture* texture) { return texture && SDL_GetTextureUserData(texture) == &colouredMark; }

void SetOpaqueCore(SDL_Texture* texture, const OpaqueCore* core) { SDL_SetTextureUserData(texture, const_cast<OpaqueCore*>(core)); }
const OpaqueCore* OpaqueCoreOf(SDL_Texture* texture) {
    void* data = texture ? SDL_GetTextureUserData(texture) : nullptr;
    return data && data != &opaqueMark && data != &colouredMark ? static_cast<const OpaqueCore*>(data) : nullptr;
}

OpaqueCore FindOpaqueCore(const void* pixels, int pitch, int width, int height) {
    OpaqueCore core;
    // Each row's longest run of opaque pixels, [left, right).
    std::vector<int> left(static_cast<size_t>(height)), right(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + static_cast<size_t>(y) * pitch);
        int best = 0, bestAt = 0;
        for (int x = 0; x < width;) {
            if (row[x] < 0xff000000u) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width && row[x] >= 0xff000000u) ++x;
            if (x - from > best) best = x - from, bestAt = from;
        }
        left[static_cast<size_t>(y)] = bestAt;
        right[static_cast<size_t>(y)] = bestAt + best;
    }
    // A band follows the rows while it keeps all but `slack` of its first row's run and no row
    // is wider than it by more: a rounded corner's rows start bands of their own, or none.
    const int slack = std::max(8, width / 32);
    for (int y = 0; y < height;) {
        const size_t i = static_cast<size_t>(y);
        const int first = right[i] - left[i];
        if (first < kCoreMinWidth) {
            ++y;
            continue;
        }
        int l = left[i], r = right[i], end = y + 1;
        for (; end < height; ++end) {
            const size_t j = static_cast<size_t>(end);
            const int nl = std::max(l, left[j]), nr = std::min(r, right[j]);
            if (nr - nl < first - slack || (right[j] - left[j]) - (nr - nl) > slack) break;
            l = nl, r = nr;
        }
        if (end - y >= kCoreMinRows && r - l >= kCoreMinWidth) core.bands.push_back({l, y, r - l, end - y});
        y = end;
    }
    if (core.bands.size() > static_cast<size_t>(kCoreMaxBands)) {
        std::sort(core.bands.begin(), core.bands.end(),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return a.w * a.h > b.w * b.h; });
        core.bands.resize(kCoreMaxBands);
        std::sort(core.bands.begin(), core.bands.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.y < b.y; });
    }
    return core;
}

void DrawList::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
    linePoints.clear();
    rects.clear();
}

void DrawList::Polygon(const SDL_FPoint* points, int n, SDL_Color color) {
    if (n < 3 || color.a == 0) return;
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i) vertices.push_back(SDL_Vertex{points[i], color, SDL_FPoint{0, 0}});
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    // Opaque fills skip blending: the software renderer fills them about twice as fast.
    c.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.color = color;
    c.first = static_cast<int>(indices.size());
    for (int i = 1; i + 1 < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
    c.count = static_cast<int>(indices.size()) - c.first;
    commands.push_back(c);
}

void DrawList::Outline(const SDL_FPoint* points, int n, SDL_Color color) {
    if (n < 2 || color.a == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Lines;
    c.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.color = color;
    c.first = static_cast<int>(linePoints.size());
    linePoints.insert(linePoints.end(), points, points + n);
    linePoints.push_back(points[0]);
    c.count = n + 1;
    commands.push_back(c);
}

void DrawList::Rects(const SDL_FRect* r, int n, SDL_Color color) {
    if (n < 1 || color.a == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rects;
    c.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.color = color;
    c.first = static_cast<int>(rects.size());
    c.count = n;
    rects.insert(rects.end(), r, r + n);
    commands.push_back(c);
}

namespace {
// Units that the renderer, scaling by `k` and cutting off the fraction, puts on `pixels` exactly:
// at or just above them (at a scale such as 0.85, 200 / 0.85 * 0.85 is a hair under 200).
float UnitsOn(float pixels, float k) {
    float v = pixels / k;
    for (int i = 0; i < 8 && v * k < pixels; ++i) v = std::nextafter(v, pixels + 1e9f);
    return v;
}
} // namespace

bool FitCopy(SDL_FRect& dst, SDL_Rect& src, int textureWidth, int textureHeight, SDL_RendererFlip flip,
             float pixelsPerUnit, SDL_FRect bounds) {
    if (src.w <= 0 || src.h <= 0) src = {0, 0, textureWidth, textureHeight};
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return false;
    // At its own size (within half a pixel, the rounding of a size made for it): on whole
    // pixels, before it is cut, so that a cut falls between texels on a pixel's edge and the
    // copy stays 1:1. The renderer scales the units to pixels and cuts off the fraction: each
    // must come out at or just above its whole pixel, or a copy one pixel short is a stretched
    // one (at a scale such as 0.85, 200 / 0.85 * 0.85 is a hair under 200).
    const float k = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    const auto units = [k](float pixels) { return UnitsOn(pixels, k); };
    const auto onPixels = [&] {
        dst = {units(std::round(dst.x * k)), units(std::round(dst.y * k)), units(static_cast<float>(src.w)),
               units(static_cast<float>(src.h))};
    };
    constexpr float kHalfPixel = 0.5f + 1e-3f;
    const bool ownSize = std::fabs(dst.w * k - src.w) <= kHalfPixel && std::fabs(dst.h * k - src.h) <= kHalfPixel;
    if (ownSize) onPixels();
    // One axis: the texels [first, first + count) drawn over [at, at + length), reversed when
    // mirrored; cut to [lo, hi], whole texels kept at both ends (a part of one is squeezed in).
    auto fit = [](float& at, float& length, int& first, int& count, bool reversed, float lo, float hi) {
        const float from = std::max(at, lo), to = std::min(at + length, hi);
        if (from >= to) return false;
        if (from == at && to == at + length) return true;
        const float perTexel = length / static_cast<float>(count);
        float a = (from - at) / perTexel, b = (to - at) / perTexel;  // texels from the near edge
        if (reversed) {
            const float start = static_cast<float>(count) - b, end = static_cast<float>(count) - a;
            a = start;
            b = end;
        }
        const int first2 = first + std::clamp(static_cast<int>(std::floor(a + 1e-3f)), 0, count - 1);
        const int end2 = first + std::clamp(static_cast<int>(std::ceil(b - 1e-3f)), 1, count);
        first = first2;
        count = std::max(1, end2 - first2);
        at = from;
        length = to - from;
        return true;
    };
    if (!fit(dst.x, dst.w, src.x, src.w, flip & SDL_FLIP_HORIZONTAL, bounds.x, bounds.x + bounds.w)) return false;
    if (!fit(dst.y, dst.h, src.y, src.h, flip & SDL_FLIP_VERTICAL, bounds.y, bounds.y + bounds.h)) return false;
    if (ownSize || (std::fabs(dst.w * k - src.w) < 0.5f && std::fabs(dst.h * k - src.h) < 0.5f)) onPixels();
    return true;
}

std::vector<CopyBand> ScaledBands(SDL_Rect src, SDL_FRect dst, float scaleY, int bandRows) {
    std::vector<CopyBand> bands;
    if (src.h <= 0 || dst.h <= 0 || scaleY <= 0) return bands;
    // The rows SDL's software renderer gives the whole copy.
    const int first = static_cast<int>(dst.y * scaleY);
    const int rows = static_cast<int>(dst.h * scaleY);
    if (rows <= 0) return bands;
    const double perTexel = static_cast<double>(rows) / src.h;
    const int step = std::max(1, static_cast<int>(std::floor(std::max(1, bandRows) / perTexel)));
    // Rows back to units a little past the row, so that the renderer's truncation lands on it.
    auto units = [scaleY](int row) { return static_cast<float>((row + 0.25) / scaleY); };
    int fromTexel = 0, top = first;
    for (int t1 = std::min(src.h, step);; t1 = std::min(src.h, t1 + step)) {
        const int bottom = first + static_cast<int>(std::lround(t1 * perTexel));
        if (bottom > top) {  // else squeezed to no row: its texels join the next band
            bands.push_back({{src.x, src.y + fromTexel, src.w, t1 - fromTexel}, {dst.x, units(top), dst.w, units(bottom - top)}});
            fromTexel = t1;
            top = bottom;
        }
        if (t1 == src.h) break;
    }
    return bands;
}

namespace {
// Upright and unmirrored: a plain blit at its own size, else a smoothed copy in bands.
void CopyUpright(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst) {
    float kx = 1, ky = 1;
    SDL_RenderGetScale(renderer, &kx, &ky);
    SDL_Rect whole{0, 0, 0, 0};
    if (!src) {
        SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
        src = &whole;
    }
    const bool scaled = std::fabs(dst.w * kx - static_cast<float>(src->w)) >= 0.5f ||
                        std::fabs(dst.h * ky - static_cast<float>(src->h)) >= 0.5f;
    if (!scaled || dst.y < 0 || dst.h * ky <= 2 * kScaledBandRows) {
        SDL_RenderCopyF(renderer, texture, src, &dst);
        return;
    }
    for (const CopyBand& band : ScaledBands(*src, dst, ky, kScaledBandRows))
        SDL_RenderCopyF(renderer, texture, &band.src, &band.dst);
}

// A copy at its own size on whole pixels: the part of the texture and the target pixel its
// corner lands on (before the viewport, which moves every copy alike).
struct Landing {
    SDL_Rect src;
    int x = 0, y = 0;
    float kx = 1, ky = 1;
};
bool LandsWhole(SDL_Renderer* renderer, const DrawCommand& c, Landing& at) {
    if (c.angle != 0 || c.flip != SDL_FLIP_NONE || c.color.a != 255) return false;
    SDL_RenderGetScale(renderer, &at.kx, &at.ky);
    at.src = c.src;
    if (at.src.w <= 0 || at.src.h <= 0) {
        at.src = {0, 0, 0, 0};
        SDL_QueryTexture(c.texture, nullptr, nullptr, &at.src.w, &at.src.h);
    }
    const float px = c.dst.x * at.kx, py = c.dst.y * at.ky;
    if (static_cast<int>(c.dst.w * at.kx) != at.src.w || static_cast<int>(c.dst.h * at.ky) != at.src.h ||
        std::fabs(px - std::round(px)) > 1e-3f || std::fabs(py - std::round(py)) > 1e-3f)
        return false;
    at.x = static_cast<int>(px);
    at.y = static_cast<int>(py);
    return true;
}

// The texels [sx, sx + w) x [sy, sy + h) of a landed copy, onto the very pixels the whole copy
// puts them on.
void CopyPiece(SDL_Renderer* renderer, DirectCopies& direct, SDL_Texture* texture, const Landing& at, int sx, int sy,
               int w, int h, SDL_BlendMode mode) {
    if (w <= 0 || h <= 0) return;
    const SDL_Rect from{sx, sy, w, h};
    const SDL_FRect to{UnitsOn(static_cast<float>(at.x + sx - at.src.x), at.kx),
                       UnitsOn(static_cast<float>(at.y + sy - at.src.y), at.ky), UnitsOn(static_cast<float>(w), at.kx),
                       UnitsOn(static_cast<float>(h), at.ky)};
    if (direct.RenderCopy(texture, &from, to, mode != SDL_BLENDMODE_NONE)) return;
    direct.BeforeSdl();
    SDL_SetTextureBlendMode(texture, mode);
    SDL_RenderCopyF(renderer, texture, &from, &to);
}

// Each core band of a landed copy, as `visit(texel rect)`, cut to the copy's part.
template <class Visit>
void ForEachBand(const OpaqueCore& core, const Landing& at, Visit visit) {
    const int right = at.src.x + at.src.w, bottom = at.src.y + at.src.h;
    for (const SDL_Rect& band : core.bands) {
        const int top = std::max(band.y, at.src.y), end = std::min(band.y + band.h, bottom);
        const int l = std::max(band.x, at.src.x), r = std::min(band.x + band.w, right);
        if (top < end && r - l >= kCoreMinWidth) visit(SDL_Rect{l, top, r - l, end - top});
    }
}

// A landed copy of a texture with an opaque core: the rest blended, then the core's bands
// copied plainly (the pieces do not overlap; each change of blending makes SDL choose its
// blitter again, so the pieces go by blending, not by place).
void CopyWithCore(SDL_Renderer* renderer, DirectCopies& direct, SDL_Texture* texture, const OpaqueCore& core,
                  const Landing& at) {
    const SDL_Rect& src = at.src;
    const int right = src.x + src.w, bottom = src.y + src.h;
    int row = src.y;  // the rows above it are drawn
    ForEachBand(core, at, [&](const SDL_Rect& b) {
        CopyPiece(renderer, direct, texture, at, src.x, row, src.w, b.y - row, SDL_BLENDMODE_BLEND);
        CopyPiece(renderer, direct, texture, at, src.x, b.y, b.x - src.x, b.h, SDL_BLENDMODE_BLEND);
        CopyPiece(renderer, direct, texture, at, b.x + b.w, b.y, right - b.x - b.w, b.h, SDL_BLENDMODE_BLEND);
        row = b.y + b.h;
    });
    CopyPiece(renderer, direct, texture, at, src.x, row, src.w, bottom - row, SDL_BLENDMODE_BLEND);
    ForEachBand(core, at, [&](const SDL_Rect& b) { CopyPiece(renderer, direct, texture, at, b.x, b.y, b.w, b.h, SDL_BLENDMODE_NONE); });
}

// An opaque backdrop copied only where no later copy paints opaque pixels for sure (the
// biggest few of them: each costs the backdrop a few more pieces): what is painted over is
// not painted first. The rest of the backdrop in strips between the covers' edges.
void CopyBackdropAround(SDL_Renderer* renderer, DirectCopies& direct, SDL_Texture* texture, const Landing& at,
                        std::vector<SDL_Rect> covers) {
    constexpr size_t kMostCovers = 6;
    if (covers.size() > kMostCovers) {
        std::partial_sort(covers.begin(), covers.begin() + kMostCovers, covers.end(),
                          [](const SDL_Rect& a, const SDL_Rect& b) { return a.w * a.h > b.w * b.h; });
        covers.resize(kMostCovers);
    }
    const SDL_Rect area{at.x, at.y, at.src.w, at.src.h};
    std::vector<int> edges{area.y, area.y + area.h};
    for (const SDL_Rect& r : covers) edges.insert(edges.end(), {r.y, r.y + r.h});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> spans;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i], end = edges[i + 1];
        if (top < area.y || end > area.y + area.h) continue;
        spans.clear();
        for (const SDL_Rect& r : covers)
            if (r.y <= top && r.y + r.h >= end) spans.emplace_back(r.x, r.x + r.w);
        std::sort(spans.begin(), spans.end());
        int x = area.x;
        auto fill = [&](int to) {
            if (to > x)
                CopyPiece(renderer, direct, texture, at, at.src.x + x - at.x, at.src.y + top - at.y, to - x, end - top,
                          SDL_BLENDMODE_NONE);
        };
        for (const auto& [l, r] : spans) {
            fill(std::min(l, area.x + area.w));
            x = std::max(x, r);
        }
        fill(area.x + area.w);
    }
}
} // namespace

void DrawList::Copy(SDL_Texture* texture, SDL_FRect dst, float angle, SDL_RendererFlip flip, SDL_Color mod,
                    SDL_Rect src) {
    if (!texture || mod.a == 0 || dst.w <= 0 || dst.h <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.texture = texture;
    c.dst = dst;
    c.angle = angle;
    c.flip = flip;
    c.color = mod;
    c.src = src;
    commands.push_back(c);
}

void DrawList::Retexture(SDL_Texture* from, SDL_Texture* to) {
    for (DrawCommand& c : commands)
        if (c.texture == from) c.texture = to;
}

bool DrawList::FirstCoversTarget(SDL_Renderer* renderer) const {
    if (commands.empty()) return false;
    const DrawCommand& c = commands.front();
    SDL_FRect area{};
    if (c.kind == DrawCommand::Kind::Copy && c.angle == 0 && c.color.a == 255 && IsOpaque(c.texture))
        area = c.dst;
    else if (c.kind == DrawCommand::Kind::Rects && c.color.a == 255 && c.count > 0)
        area = rects[static_cast<size_t>(c.first)];
    else
        return false;
    // In the target's pixels, through the viewport (which letterboxing leaves smaller) and scale.
    int w = 0, h = 0;
    SDL_Rect viewport{};
    float sx = 1, sy = 1;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetScale(renderer, &sx, &sy);
    const float x0 = (static_cast<float>(viewport.x) + area.x) * sx, y0 = (static_cast<float>(viewport.y) + area.y) * sy;
    const float x1 = x0 + area.w * sx, y1 = y0 + area.h * sy;
    return x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(w) && y1 >= static_cast<float>(h);
}

void DrawList::Execute(SDL_Renderer* renderer) const {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // An opaque backdrop over the whole target leaves nothing of the clear to see.
    if (!FirstCoversTarget(renderer)) {
        SDL_SetRenderDrawColor(renderer, clearColor.r, clearColor.g, clearColor.b, 255);
        SDL_RenderClear(renderer);
    }
    // Opaque cores are drawn plainly, and cut out of an opaque backdrop first, on targets up to
    // a phone's or a 1080p window's size. On a bigger one (3840 x 2160: a 33 MB surface, far
    // beyond the caches) the pieces cost more than the blending they save (bench/window_sizes.py).
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const bool cores = 1LL * outW * outH <= kCoreMostTargetPixels;
    std::vector<SDL_Rect> covers;
    Landing backdrop;
    const bool cutBackdrop = cores && !commands.empty() && commands.front().kind == DrawCommand::Kind::Copy &&
                             IsOpaque(commands.front().texture) && LandsWhole(renderer, commands.front(), backdrop);
    for (size_t i = 1; cutBackdrop && i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        Landing at;
        if (c.kind != DrawCommand::Kind::Copy || !LandsWhole(renderer, c, at)) continue;
        const auto cover = [&](const SDL_Rect& texels) {
            SDL_Rect onTarget{at.x + texels.x - at.src.x, at.y + texels.y - at.src.y, texels.w, texels.h};
            const SDL_Rect area{backdrop.x, backdrop.y, backdrop.src.w, backdrop.src.h};
            SDL_Rect inside;
            if (SDL_IntersectRect(&onTarget, &area, &inside) && inside.w >= kCoreMinWidth && inside.h >= kCoreMinRows)
                covers.push_back(inside);
        };
        if (IsOpaque(c.texture))
            cover(at.src);
        else if (const OpaqueCore* core = OpaqueCoreOf(c.texture))
            ForEachBand(*core, at, cover);
    }
    // The copies at their own size are drawn into the target's pixels where they can be.
    DirectCopies direct(renderer);
    for (const DrawCommand& c : commands) {
        if (cutBackdrop && &c == &commands.front() && !covers.empty()) {
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, 255);
            CopyBackdropAround(renderer, direct, c.texture, backdrop, covers);
            continue;
        }
        if (direct.Copy(c)) continue;
        direct.BeforeSdl();
        switch (c.kind) {
        case DrawCommand::Kind::Geometry:
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data() + c.first, c.count);
            break;
        case DrawCommand::Kind::Lines:
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderDrawLinesF(renderer, linePoints.data() + c.first, c.count);
            break;
        case DrawCommand::Kind::Rects:
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectsF(renderer, rects.data() + c.first, c.count);
            break;
        case DrawCommand::Kind::Copy:
        {
            if (IsColoured(c.texture))
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            else
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            const bool solid = c.color.a == 255 && IsOpaque(c.texture);
            SDL_SetTextureBlendMode(c.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_Rect* src = c.src.w > 0 && c.src.h > 0 ? &c.src : nullptr;
            Landing at;
            if (const OpaqueCore* core = cores ? OpaqueCoreOf(c.texture) : nullptr; core && LandsWhole(renderer, c, at)) {
                CopyWithCore(renderer, direct, c.texture, *core, at);
                break;
            }
            if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
                CopyUpright(renderer, c.texture, src, c.dst);
            else
                SDL_RenderCopyExF(renderer, c.texture, src, &c.dst, c.angle, nullptr, c.flip);
            break;
        }
        }
    }
}

bool DrawList::operator==(const DrawList& other) const {
    if (!SameColor(clearColor, other.clearColor) || commands.size() != other.commands.size()) return false;
    for (size_t i = 0; i < commands.size(); ++i)
        if (!SameCommand(commands[i], other.commands[i])) return false;
    // Plain structs of floats and bytes without padding: compared as memory.
    static_assert(sizeof(SDL_Vertex) == 20);
    return SameMemory(vertices, other.vertices) && SameMemory(indices, other.indices) &&
           SameMemory(linePoints, other.linePoints) && SameMemory(rects, other.rects);
}

void DrawList::Describe(std::ostream& out, const std::function<std::string(SDL_Texture*)>& nameOf) const {
    char line[256];
    std::snprintf(line, sizeof line, "clear %d %d %d\n", clearColor.r, clearColor.g, clearColor.b);
    out << line;
    for (const DrawCommand& c : commands) {
        static const char* const kKinds[] = {"geometry", "copy", "lines", "rects"};
        std::snprintf(line, sizeof line, "%s b%d f%d c%d,%d,%d,%d", kKinds[static_cast<int>(c.kind)],
                      static_cast<int>(c.blend), static_cast<int>(c.flip), c.color.r, c.color.g, c.color.b, c.color.a);
        out << line;
        switch (c.kind) {
        case DrawCommand::Kind::Copy:
            std::snprintf(line, sizeof line, " dst %.3f,%.3f,%.3f,%.3f src %d,%d,%d,%d a%.3f ", c.dst.x, c.dst.y,
                          c.dst.w, c.dst.h, c.src.x, c.src.y, c.src.w, c.src.h, c.angle);
            out << line << nameOf(c.texture);
            break;
        case DrawCommand::Kind::Geometry:
            if (c.texture) out << ' ' << nameOf(c.texture);
            for (int i = c.first; i < c.first + c.count; ++i) {
                const SDL_Vertex& v = vertices[static_cast<size_t>(indices[static_cast<size_t>(i)])];
                std::snprintf(line, sizeof line, " %.3f,%.3f", v.position.x, v.position.y);
                out << line;
            }
            break;
        case DrawCommand::Kind::Lines:
            for (int i = c.first; i < c.first + c.count; ++i) {
                std::snprintf(line, sizeof line, " %.3f,%.3f", linePoints[static_cast<size_t>(i)].x,
                              linePoints[static_cast<size_t>(i)].y);
                out << line;
            }
            break;
        case DrawCommand::Kind::Rects:
            for (int i = c.first; i < c.first + c.count; ++i) {
                const SDL_FRect& r = rects[static_cast<size_t>(i)];
                std::snprintf(line, sizeof line, " %.3f,%.3f,%.3f,%.3f", r.x, r.y, r.w, r.h);
                out << line;
            }
            break;
        }
        out << '\n';
    }
}

} // namespace sdl
