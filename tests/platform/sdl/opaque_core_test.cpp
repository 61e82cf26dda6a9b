// A picture's opaque core copied plainly, its rim blended and the backdrop under the core left
// out draws the very pixels that a whole blended copy over the whole backdrop drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/draw_list.h"

namespace {

// A rounded panel with a soft edge, a see-through window in it and a shadow: opaque inside,
// partly covered along its rim, clear outside.
SDL_Surface* Panel(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = std::max(0.0f, std::fabs(x + 0.5f - w / 2.0f) - (w / 2.0f - 30));
            const float dy = std::max(0.0f, std::fabs(y + 0.5f - h / 2.0f) - (h / 2.0f - 30));
            const float out = std::sqrt(dx * dx + dy * dy) - 24;  // beyond the corner's curve
            float a = std::clamp(1 - out / 4, 0.0f, 1.0f);
            if (x > w / 3 && x < w / 2 && y > h / 3 && y < h / 2) a = 0.5f;  // a see-through window
            const Uint32 alpha = static_cast<Uint32>(std::lround(a * 255));
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                alpha << 24 | static_cast<Uint32>(x * 255 / w) << 16 | static_cast<Uint32>(y * 255 / h) << 8 | 120u;
        }
    return s;
}

// The picture copied by a draw list at a renderer scale, with or without its core, over the
// clear colour or over an opaque backdrop of many colours that fills the target.
SDL_Surface* Drawn(SDL_Surface* picture, const sdl::OpaqueCore* core, float scale, SDL_Rect src, SDL_FRect dst,
                   bool overBackdrop) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_RenderSetScale(renderer, scale, scale);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    if (core) sdl::SetOpaqueCore(texture, core);
    SDL_Surface* scenery = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < scenery->h; ++y)
        for (int x = 0; x < scenery->w; ++x)
            static_cast<Uint32*>(scenery->pixels)[y * (scenery->pitch / 4) + x] =
                static_cast<Uint32>((x * 7) & 0xff) << 16 | static_cast<Uint32>((y * 3) & 0xff) << 8 | 200u;
    SDL_Texture* backdrop = SDL_CreateTextureFromSurface(renderer, scenery);
    SDL_FreeSurface(scenery);
    sdl::MarkOpaque(backdrop);
    sdl::DrawList list;
    list.SetClearColor({40, 90, 160, 255});
    if (overBackdrop) list.Copy(backdrop, SDL_FRect{0, 0, 640 / scale, 480 / scale}, 0, SDL_FLIP_NONE, SDL_Color{255, 255, 255, 255});
    list.Copy(texture, dst, 0, SDL_FLIP_NONE, SDL_Color{255, 255, 255, 255}, src);
    list.Execute(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyTexture(backdrop);
    SDL_DestroyRenderer(renderer);
    return target;
}

} // namespace

TEST(OpaqueCore, ThePanelsInsideIsFoundAndItsCopyDrawsWhatTheBlendedCopyDrew) {
    SDL_Surface* panel = Panel(300, 200);
    const sdl::OpaqueCore core = sdl::FindOpaqueCore(panel->pixels, panel->pitch, panel->w, panel->h);
    long coreArea = 0;
    for (const SDL_Rect& band : core.bands) {
        coreArea += 1L * band.w * band.h;
        for (int y = band.y; y < band.y + band.h; ++y)
            for (int x = band.x; x < band.x + band.w; ++x)
                ASSERT_EQ(static_cast<const Uint32*>(panel->pixels)[y * (panel->pitch / 4) + x] >> 24, 255u)
                    << "a band holds a pixel that is not opaque at " << x << "," << y;
    }
    EXPECT_GT(coreArea, 300 * 200 / 2);
    struct Case {
        float scale;
        SDL_Rect src;
        SDL_FRect dst;
    };
    // Whole at 1:1; a part of it (a picture cut to the screen); at a window's scale, on whole pixels.
    const float k = 0.85f;
    const Case cases[] = {{1, {0, 0, 0, 0}, {37, 51, 300, 200}},
                          {1, {40, 25, 200, 150}, {0, 300, 200, 150}},
                          {k, {0, 0, 0, 0}, {200 / k, 100 / k, 300 / k, 200 / k}}};
    for (const Case& c : cases)
    for (const bool overBackdrop : {false, true}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " src " << c.src.w << "x" << c.src.h
                                        << (overBackdrop ? " over the backdrop" : ""));
        SDL_Surface* blended = Drawn(panel, nullptr, c.scale, c.src, c.dst, overBackdrop);
        SDL_Surface* split = Drawn(panel, &core, c.scale, c.src, c.dst, overBackdrop);
        int differing = 0;
        for (int y = 0; y < blended->h; ++y)
            for (int x = 0; x < blended->w; ++x)
                differing += (static_cast<const Uint32*>(blended->pixels)[y * (blended->pitch / 4) + x] & 0xFFFFFF) !=
                             (static_cast<const Uint32*>(split->pixels)[y * (split->pitch / 4) + x] & 0xFFFFFF);
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(blended);
        SDL_FreeSurface(split);
    }
    SDL_FreeSurface(panel);
}
