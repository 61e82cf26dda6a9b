// Text textures: one a text, point size and wrap width, kept while drawn.
#include "platform/sdl/renderer.h"

#include <string>

#include "platform/sdl/renderer_parts.h"

namespace sdl {

using namespace render;

const Renderer::TextEntry* Renderer::TextTexture(const std::string& text, int pointSize, int wrapWidth) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pointSize);
    key += 'w';
    key += std::to_string(wrapWidth);
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    // A text drawn at a changing size (a caption during the close-in) keeps only its newest
    // size, unless the old one is drawn in this frame too.
    std::string& newest = newestKeyOf[text];
    if (auto old = texts.find(newest); old != texts.end() && old->second.lastUsed < frame) {
        if (old->second.texture) SDL_DestroyTexture(old->second.texture);
        texts.erase(old);
    }
    newest = key;
    lastNewTexture = frame;
    TextEntry entry;
    entry.lastUsed = frame;
    if (font && TTF_SetFontSize(font, pointSize) == 0) {
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if (s) {
            entry.texture = SDL_CreateTextureFromSurface(renderer, s);
            entry.width = s->w;
            entry.height = s->h;
            SDL_FreeSurface(s);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    it = texts.emplace(std::move(key), entry).first;
    return it->second.texture ? &it->second : nullptr;
}

} // namespace sdl
