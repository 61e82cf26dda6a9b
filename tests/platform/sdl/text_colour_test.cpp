// Texts made in their colour: a copy of them draws what a tinted copy of the white letters drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/renderer_parts.h"
#include "shot.h"

namespace {

// Every coverage from clear to opaque across, every grey down, as TTF's blended letters are
// (white, the coverage in alpha), and an outlined text's dark rim in a second band.
SDL_Surface* Letters() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 grey = y < 32 ? 255u : static_cast<Uint32>(34 + 7 * (y - 32));
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                (static_cast<Uint32>(x) << 24) | (grey << 16) | ((grey * 7 / 8) << 8) | (grey * 5 / 6);
        }
    return s;
}

// `letters` copied at 1:1 over a backdrop of many colours, with the given modulation, as the
// window's software renderer draws a text.
SDL_Surface* Drawn(SDL_Surface* letters, SDL_Color mod) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, letters->w, letters->h, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x)
            static_cast<Uint32*>(target->pixels)[y * (target->pitch / 4) + x] =
                static_cast<Uint32>((x * 37 + y * 11) & 0xff) << 16 | static_cast<Uint32>((y * 53) & 0xff) << 8 | 90u;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, letters);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    return target;
}

} // namespace

TEST(TextColour, ACopyOfTheColouredLettersDrawsWhatTheTintedWhiteOnesDrew) {
    SDL_Surface* white = Letters();
    for (const SDL_Color colour : {SDL_Color{255, 255, 255, 255}, SDL_Color{30, 30, 36, 255},
                                   SDL_Color{255, 214, 90, 255}, SDL_Color{1, 128, 254, 255}}) {
        SDL_Surface* coloured = sdl::render::InColour(white, colour);
        ASSERT_NE(coloured, nullptr);
        for (const Uint8 alpha : {Uint8{255}, Uint8{200}, Uint8{17}}) {
            SCOPED_TRACE(testing::Message() << "colour " << int(colour.r) << "," << int(colour.g) << ","
                                            << int(colour.b) << " alpha " << int(alpha));
            SDL_Surface* tinted = Drawn(white, SDL_Color{colour.r, colour.g, colour.b, alpha});
            SDL_Surface* baked = Drawn(coloured, SDL_Color{255, 255, 255, alpha});
            int moved = 0, worst = 0;
            for (int y = 0; y < white->h; ++y)
                for (int x = 0; x < white->w; ++x) {
                    const int d = test_shot::ChannelDifference(test_shot::PixelAt(tinted, x, y) & 0xFFFFFF,
                                                               test_shot::PixelAt(baked, x, y) & 0xFFFFFF);
                    worst = std::max(worst, d);
                    // A pixel clear or wholly covered is the same; a fading copy takes the same
                    // blitter either way, so it is the same everywhere.
                    if (d > 0 && (x == 0 || x == 255 || alpha < 255)) ++moved;
                }
            // SDL's fast blend rounds where its generic one truncates twice: a partly covered
            // pixel over some backdrops moves by up to two levels (by one in the game's shots,
            // bench/compare_shots.py).
            EXPECT_LE(worst, 2);
            EXPECT_EQ(moved, 0);
            SDL_FreeSurface(tinted);
            SDL_FreeSurface(baked);
        }
        SDL_FreeSurface(coloured);
    }
    SDL_FreeSurface(white);
}
