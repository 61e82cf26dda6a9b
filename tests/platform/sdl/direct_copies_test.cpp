// The copies the game draws into the software renderer's pixels itself are SDL's to the bit:
// the blend of a row against SDL_BlitSurface, and a whole draw list played with and without
// them, in a window at several scales and letterboxed, and into a screenshot's texture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/direct_copies.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/pixel_blend.h"
#include "platform/sdl/shot.h"

namespace {

Uint32 Next(Uint32& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

Uint32* Row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

} // namespace

TEST(PixelBlend, ARowBlendsAsSdlsBlitterDoesEveryByte) {
    // Rows of every length up to 40 (the vector blocks and the pixels left after them) at every
    // start up to 7; alphas at and next to the ends and at random; colours at the ends and at
    // random; the target's fourth byte at random, as a window's surface may hold anything there.
    constexpr int kWidth = 48, kHeight = 64;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(src && dst);
    const Uint32 edgeAlphas[] = {0, 1, 2, 127, 128, 253, 254, 255};
    const Uint32 edgeColours[] = {0x000000, 0xffffff, 0xff0000, 0x00ff00, 0x0000ff, 0x010101, 0xfefefe, 0x808080};
    Uint32 state = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Uint32 r = Next(state);
            const bool edges = y % 2 == 0;
            const Uint32 alpha = edges ? edgeAlphas[(x + y / 2) % 8] : r >> 24;
            Row(src, y)[x] = alpha << 24 | (edges ? edgeColours[(x / 8 + y) % 8] : Next(state) & 0xffffff);
            Row(dst, y)[x] = edges ? (edgeColours[(x + 3 * y) % 8] | (Next(state) & 0xff000000u)) : Next(state);
        }
    // Runs of one kind too: wholly clear, wholly opaque and mixed blocks side by side.
    for (int x = 0; x < kWidth; ++x) Row(src, 1)[x] = (x < 16 ? 0u : x < 32 ? 0xff000000u : 0x80000000u) | 0x123456u;
    std::vector<Uint32> before(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) std::copy(Row(dst, y), Row(dst, y) + kWidth, before.begin() + y * kWidth);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(src, nullptr, dst, nullptr), 0);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int start = 0; start < 8; ++start)
            for (int n = 1; start + n <= 40; ++n) {
                std::vector<Uint32> ours(before.begin() + y * kWidth, before.begin() + (y + 1) * kWidth);
                sdl::BlendRow(Row(src, y) + start, ours.data() + start, n);
                for (int x = start; x < start + n; ++x) {
                    wrong += ours[static_cast<size_t>(x)] != Row(dst, y)[x];
                    ASSERT_EQ(sdl::BlendPixel(Row(src, y)[x], before[static_cast<size_t>(y * kWidth + x)]), Row(dst, y)[x])
                        << "one pixel at " << x << "," << y;
                }
                // Nothing outside the row is touched.
                for (int x = 0; x < kWidth; ++x)
                    if (x < start || x >= start + n) wrong += ours[static_cast<size_t>(x)] != before[static_cast<size_t>(y * kWidth + x)];
            }
    EXPECT_EQ(wrong, 0);
#if defined(__x86_64__)
    EXPECT_TRUE(sdl::BlendMatchesSdl(SDL_PIXELFORMAT_RGB888));
#endif
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

namespace {

// A texture the game could have made: streaming (as pictures are in the software renderer).
SDL_Texture* Streaming(SDL_Renderer* r, Uint32 format, int w, int h, Uint32 (*pixel)(int x, int y, int w, int h)) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return t;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch)[x] = pixel(x, y, w, h);
    SDL_UnlockTexture(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// A rounded panel with a soft rim, a see-through window and a clear outside.
Uint32 PanelPixel(int x, int y, int w, int h) {
    const float dx = std::max(0.0f, std::fabs(static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2) - static_cast<float>(w) / 2 + 20);
    const float dy = std::max(0.0f, std::fabs(static_cast<float>(y) + 0.5f - static_cast<float>(h) / 2) - static_cast<float>(h) / 2 + 20);
    const float out = std::sqrt(dx * dx + dy * dy) - 14;
    float a = std::clamp(1 - out / 5, 0.0f, 1.0f);
    if (x > w / 3 && x < w / 2 && y > h / 3 && y < h / 2) a = 0.45f;
    return static_cast<Uint32>(std::lround(a * 255)) << 24 | static_cast<Uint32>(x * 255 / w) << 16 |
           static_cast<Uint32>(y * 255 / h) << 8 | 0x50u;
}

Uint32 SceneryPixel(int x, int y, int, int) {
    return 0xff000000u | static_cast<Uint32>((x * 7) & 0xff) << 16 | static_cast<Uint32>((y * 3) & 0xff) << 8 | 0xc8u;
}

struct Window {
    int width, height;  // the window's pixels; the list is drawn on a 640 x 360 canvas scaled to it
};

// What the list draws on a canvas of 640 x 360 units in a window of this size (or, `screenshot`,
// into a texture of the canvas's size), as the window's pixels.
std::vector<Uint32> Played(const Window& size, bool direct, bool screenshot, long long& drawnHere) {
    sdl::DirectCopies::SetEnabled(direct);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, size.width, size.height, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return {};
    constexpr int kCanvasW = 640, kCanvasH = 360;
    SDL_RenderSetLogicalSize(r, kCanvasW, kCanvasH);
    SDL_Texture* shot = screenshot ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kCanvasW, kCanvasH) : nullptr;
    if (shot) SDL_SetRenderTarget(r, shot);
    float kx = 1, ky = 1;
    SDL_RenderGetScale(r, &kx, &ky);
    const float k = std::min(kx, ky);
    const auto pixels = [k](float units) { return std::max(1, static_cast<int>(std::lround(units * k))); };
    // Pictures made at the target's scale, as the game makes them.
    SDL_Texture* scenery = Streaming(r, SDL_PIXELFORMAT_RGB888, pixels(kCanvasW), pixels(kCanvasH), SceneryPixel);
    sdl::MarkOpaque(scenery);
    const int pw = pixels(150), ph = pixels(100);
    SDL_Texture* panel = Streaming(r, SDL_PIXELFORMAT_ARGB8888, pw, ph, PanelPixel);
    std::vector<Uint32> panelPixels(static_cast<size_t>(pw) * ph);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) panelPixels[static_cast<size_t>(y * pw + x)] = PanelPixel(x, y, pw, ph);
    const sdl::OpaqueCore core = sdl::FindOpaqueCore(panelPixels.data(), pw * 4, pw, ph);
    sdl::SetOpaqueCore(panel, &core);
    SDL_Texture* letters = Streaming(r, SDL_PIXELFORMAT_ARGB8888, pw, ph, PanelPixel);
    sdl::MarkColoured(letters);
    SDL_Texture* flat = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
    SDL_UpdateTexture(flat, nullptr, panelPixels.data(), pw * 4);
    SDL_SetTextureBlendMode(flat, SDL_BLENDMODE_BLEND);

    sdl::DrawList list;
    list.SetClearColor({40, 90, 160, 255});
    const SDL_Color white{255, 255, 255, 255};
    // Landed on whole pixels at its own size, as the renderer places a copy.
    const auto landed = [&](SDL_Texture* t, float x, float y, SDL_Color mod, SDL_Rect src = {}) {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        SDL_FRect dst{x, y, static_cast<float>(src.w > 0 ? src.w : tw) / k, static_cast<float>(src.h > 0 ? src.h : th) / k};
        if (sdl::FitCopy(dst, src, tw, th, SDL_FLIP_NONE, k, SDL_FRect{0, 0, kCanvasW, kCanvasH}))
            list.Copy(t, dst, 0, SDL_FLIP_NONE, mod, src);
    };
    landed(scenery, 0, 0, white);
    landed(panel, 37.3f, 51.1f, white);
    landed(panel, 400, 20, white, SDL_Rect{pw / 4, ph / 5, pw / 2, ph / 2});  // a part of it
    landed(panel, 250, 200, {200, 170, 255, 255});                           // tinted: SDL's
    landed(letters, 120, 230, {255, 40, 40, 255});                            // made in its colour
    const SDL_FRect dim{0, 0, kCanvasW, kCanvasH / 2};
    list.Rects(&dim, 1, {0, 0, 0, 110});  // SDL draws between the copies
    // Over the edges of the canvas, uncut: clipped as SDL clips it.
    list.Copy(panel, SDL_FRect{-37.6f, -21.2f, pw / k, ph / k}, 0, SDL_FLIP_NONE, white);
    list.Copy(panel, SDL_FRect{kCanvasW - 60.3f, kCanvasH - 44.8f, pw / k, ph / k}, 0, SDL_FLIP_NONE, white);
    list.Copy(panel, SDL_FRect{kCanvasW + 0.2f, 10, pw / k, ph / k}, 0, SDL_FLIP_NONE, white);  // outside
    list.Copy(panel, SDL_FRect{303.37f, 129.81f, pw / k, ph / k}, 0, SDL_FLIP_NONE, white);  // between pixels
    list.Copy(panel, SDL_FRect{500, 250, pw / k, ph / k}, 0, SDL_FLIP_NONE, {255, 255, 255, 150});  // faded
    list.Copy(panel, SDL_FRect{20, 150, 1.4f * pw / k, 1.3f * ph / k}, 0, SDL_FLIP_NONE, white);  // scaled
    list.Copy(panel, SDL_FRect{330, 60, pw / k, ph / k}, 12, SDL_FLIP_NONE, white);                // turned
    list.Copy(flat, SDL_FRect{180, 100, pw / k, ph / k}, 0, SDL_FLIP_NONE, white);  // its pixels out of reach
    const SDL_FPoint edge[4] = {{10, 10}, {200, 30}, {180, 300}, {30, 250}};
    list.Outline(edge, 4, {250, 250, 0, 255});
    landed(panel, 90.6f, 180.2f, white);

    const long long before = sdl::DirectCopies::Drawn();
    list.Execute(r);
    drawnHere = sdl::DirectCopies::Drawn() - before;
    std::vector<Uint32> out;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    out.resize(static_cast<size_t>(w) * h);
    if (shot) {
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4);
    } else {
        // The whole window, the bars beside a letterboxed canvas too.
        SDL_RenderSetLogicalSize(r, 0, 0);
        SDL_RenderSetScale(r, 1, 1);
        SDL_RenderSetViewport(r, nullptr);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4);
    }
    for (Uint32& p : out) p &= 0xffffff;
    for (SDL_Texture* t : {scenery, panel, letters, flat}) SDL_DestroyTexture(t);
    if (shot) SDL_DestroyTexture(shot);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    sdl::DirectCopies::SetEnabled(true);
    return out;
}

} // namespace

TEST(DirectCopies, AListDrawsWhatSdlAloneDrawsAtEveryScaleLetterboxedAndInAScreenshot) {
    test_shot::UseHeadlessDrivers();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The canvas's own size; scaled up and down; letterboxed with bars beside it and above it.
    const Window windows[] = {{640, 360}, {800, 450}, {544, 306}, {1173, 660}, {700, 360}, {640, 420}};
    for (const Window& size : windows)
        for (const bool screenshot : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << (screenshot ? ", screenshot" : ""));
            long long drawnBySdl = 0, drawnHere = 0;
            const std::vector<Uint32> sdlOnly = Played(size, false, screenshot, drawnBySdl);
            const std::vector<Uint32> ours = Played(size, true, screenshot, drawnHere);
            ASSERT_FALSE(sdlOnly.empty());
            ASSERT_EQ(sdlOnly.size(), ours.size());
            EXPECT_EQ(drawnBySdl, 0);
            // The scenery's pieces around the panels, the panels whole, the part, the letters.
            EXPECT_GE(drawnHere, 8);
            long differing = 0;
            size_t first = sdlOnly.size();
            for (size_t i = 0; i < sdlOnly.size(); ++i)
                if (sdlOnly[i] != ours[i]) {
                    ++differing;
                    first = std::min(first, i);
                }
            EXPECT_EQ(differing, 0) << "first at pixel " << first;
        }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
