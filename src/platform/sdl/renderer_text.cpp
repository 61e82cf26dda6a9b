// Text textures: one a text, point size and wrap width, kept while drawn.
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/renderer_parts.h"

namespace sdl {

using namespace render;

namespace {

// A text's texture. In the software renderer a streaming one, so that its copies are blended by
// the game (direct_copies.h); the same pixels as SDL_CreateTextureFromSurface puts there.
SDL_Texture* TextureOf(SDL_Renderer* renderer, SDL_Surface* s, bool streaming) {
    if (!streaming || s->format->format != SDL_PIXELFORMAT_ARGB8888) return SDL_CreateTextureFromSurface(renderer, s);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer, s);
    }
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * pitch,
                    static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_UnlockTexture(texture);
    return texture;
}

// White lettering on a dark rim `rim` pixels wide, on a surface that much larger all round.
// The rim is the lettering's coverage spread by a square of that radius (rows, then columns).
SDL_Surface* Outlined(SDL_Surface* letters, int rim) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(letters, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    const int w = src->w + 2 * rim, h = src->h + 2 * rim;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    auto alphaAt = [&](int x, int y) -> Uint8 {
        x -= rim, y -= rim;
        if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0;
        return static_cast<Uint8>(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x] >> 24);
    };
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<Uint8> across(n), spread(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8 m = 0;
            for (int dx = -rim; dx <= rim; ++dx) m = std::max(m, alphaAt(x + dx, y));
            across[static_cast<size_t>(y) * w + x] = m;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8 m = 0;
            for (int dy = std::max(0, y - rim); dy <= std::min(h - 1, y + rim); ++dy)
                m = std::max(m, across[static_cast<size_t>(dy) * w + x]);
            spread[static_cast<size_t>(y) * w + x] = m;
        }
    constexpr float kRim[3] = {34, 30, 40};  // the buttons' outline colour
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            const float a = alphaAt(x, y) / 255.0f, r = spread[static_cast<size_t>(y) * w + x] / 255.0f;
            const float alpha = a + r * (1 - a);
            if (alpha <= 0) {
                row[x] = 0;
                continue;
            }
            // The white letter over the rim, each channel by coverage.
            auto channel = [&](float rimValue) {
                return static_cast<Uint32>(std::lround((255 * a + rimValue * r * (1 - a)) / alpha));
            };
            row[x] = (static_cast<Uint32>(std::lround(alpha * 255)) << 24) | (channel(kRim[0]) << 16) |
                     (channel(kRim[1]) << 8) | channel(kRim[2]);
        }
    }
    SDL_FreeSurface(src);
    return out;
}

} // namespace

// The letters made in their colour: each channel multiplied by the colour exactly as SDL's
// colour modulation does, so that the copy takes SDL's fast blend for per-pixel alpha instead of
// its generic blitter (which modulates and divides by 255 in every step, several times slower).
SDL_Surface* render::InColour(SDL_Surface* white, SDL_Color colour) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(white, SDL_PIXELFORMAT_ARGB8888, 0);
    if (out) ColourInPlace(out, colour);
    return out;
}

void render::ColourInPlace(SDL_Surface* argb, SDL_Color colour) {
    if (colour.r == 255 && colour.g == 255 && colour.b == 255) return;
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 r = ((p >> 16) & 0xff) * colour.r / 255, g = ((p >> 8) & 0xff) * colour.g / 255,
                         b = (p & 0xff) * colour.b / 255;
            row[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
        }
    }
}

const Renderer::TextEntry* Renderer::TextTexture(const std::string& text, int pointSize, int wrapWidth, SDL_Color colour,
                                                 bool outlined) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pointSize);
    key += outlined ? 'o' : 'w';
    key += std::to_string(wrapWidth);
    const size_t lettersKey = key.size();
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "%02x%02x%02x", colour.r, colour.g, colour.b);
    key += kTextColourMark;
    key += rgb;
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    // A text drawn at a changing size (a caption during the close-in) or in a changing colour
    // keeps only its newest, unless the old one is drawn in this frame too.
    std::string& newest = newestKeyOf[text];
    SDL_Surface* white = nullptr;  // the same letters in another colour: kept white to colour again
    if (auto old = texts.find(newest); old != texts.end()) {
        const bool sameLetters = newest.compare(0, lettersKey, key, 0, lettersKey) == 0 && newest.size() > lettersKey &&
                                 newest[lettersKey] == kTextColourMark;
        if (sameLetters && old->second.white) white = SDL_DuplicateSurface(old->second.white);
        if (old->second.lastUsed < frame) {
            DropText(old->second);
            texts.erase(old);
        }
        // A text whose colour changes once is likely to change again: it keeps its white
        // letters, so that the next colour costs a multiply instead of the font's rendering.
        if (sameLetters && !white) white = Letters(text, pointSize, wrapWidth, outlined);
    }
    newest = key;
    lastNewTexture = frame;
    TextEntry entry;
    entry.lastUsed = frame;
    entry.white = white;
    SDL_Surface* letters = white ? white : Letters(text, pointSize, wrapWidth, outlined);
    if (letters) {
        // Letters made for this texture alone are coloured where they are (a first start makes
        // every text of its first frame: no copy more of each).
        const bool ownLetters = !white && letters->format->format == SDL_PIXELFORMAT_ARGB8888;
        if (ownLetters) ColourInPlace(letters, colour);
        if (SDL_Surface* s = ownLetters ? letters : InColour(letters, colour)) {
            entry.texture = TextureOf(renderer, s, writeInPlace);
            entry.width = s->w;
            entry.height = s->h;
            if (s != letters) SDL_FreeSurface(s);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                MarkColoured(entry.texture);
            }
        }
        if (!white) SDL_FreeSurface(letters);
    }
    it = texts.emplace(std::move(key), entry).first;
    return it->second.texture ? &it->second : nullptr;
}

SDL_Surface* Renderer::Letters(const std::string& text, int pointSize, int wrapWidth, bool outlined) {
    if (!font || TTF_SetFontSize(font, pointSize) != 0) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (s && outlined) {
        SDL_Surface* withOutline = Outlined(s, std::max(1, pointSize / 14));
        SDL_FreeSurface(s);
        s = withOutline;
    }
    return s;
}

void Renderer::DropText(TextEntry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.white) SDL_FreeSurface(entry.white);
    entry.texture = nullptr;
    entry.white = nullptr;
}

} // namespace sdl
