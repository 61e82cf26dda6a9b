// Recording and playing one frame's draw calls.
#include "platform/sdl/draw_list.h"

#include <cstring>

namespace sdl {
namespace {
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
char opaqueMark;  // its address tags the opaque textures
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

void DrawList::Execute(SDL_Renderer* renderer) const {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, clearColor.r, clearColor.g, clearColor.b, 255);
    SDL_RenderClear(renderer);
    for (const DrawCommand& c : commands) {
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
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            const bool solid = c.color.a == 255 && SDL_GetTextureUserData(c.texture) == &opaqueMark;
            SDL_SetTextureBlendMode(c.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_Rect* src = c.src.w > 0 && c.src.h > 0 ? &c.src : nullptr;
            if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer, c.texture, src, &c.dst);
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

} // namespace sdl
