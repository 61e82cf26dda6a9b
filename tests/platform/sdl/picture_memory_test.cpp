// Pictures bigger than the screen (the scenery during the close-in after a bust) are made only
// as far as they are seen, and look the same as when made whole; copies that cross the screen's
// edge are cut to it; the pictures of a scene stay within their budget.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/svg_raster.h"
#include "platform/sdl/window_app.h"
#include "platform/sdl/shot.h"
#include "scenes/scenes.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// ---- Cutting a copy to the screen ----------------------------------------------------------------

TEST(FitCopy, CutsToTheBoundsKeepingWholeTexelsAndTheMirroredEnd) {
    const SDL_FRect screen{0, 0, 100, 50};
    struct Case {
        const char* what;
        SDL_FRect dst;
        SDL_RendererFlip flip;
        bool drawn;
        SDL_FRect wantDst;
        SDL_Rect wantSrc;  // of a 40 x 20 texture
    };
    const Case cases[] = {
        {"inside, scaled: untouched", {10, 10, 80, 30}, SDL_FLIP_NONE, true, {10, 10, 80, 30}, {0, 0, 40, 20}},
        // 2 pixels a texel: the 20 pixels left of the screen are its first 10 texels.
        {"over the left edge", {-20, 0, 80, 40}, SDL_FLIP_NONE, true, {0, 0, 60, 40}, {10, 0, 30, 20}},
        // Mirrored, the texels left of the screen are the last ones.
        {"mirrored over the left edge", {-20, 0, 80, 40}, SDL_FLIP_HORIZONTAL, true, {0, 0, 60, 40}, {0, 0, 30, 20}},
        // 15 pixels outside is 7.5 texels: the half texel stays, squeezed in.
        {"part of a texel", {-15, 30, 80, 40}, SDL_FLIP_NONE, true, {0, 30, 65, 20}, {7, 0, 33, 10}},
        {"wholly outside", {100, 0, 80, 40}, SDL_FLIP_NONE, false, {}, {}},
        // At its own size within half a pixel: on whole pixels, exactly the texture's size.
        {"own size", {10.3f, 5.4f, 40.2f, 19.8f}, SDL_FLIP_NONE, true, {10, 5, 40, 20}, {0, 0, 40, 20}},
    };
    for (const Case& c : cases) {
        SDL_FRect dst = c.dst;
        SDL_Rect src{};
        const bool drawn = sdl::FitCopy(dst, src, 40, 20, c.flip, 1, screen);
        ASSERT_EQ(drawn, c.drawn) << c.what;
        if (!drawn) continue;
        EXPECT_FLOAT_EQ(dst.x, c.wantDst.x) << c.what;
        EXPECT_FLOAT_EQ(dst.y, c.wantDst.y) << c.what;
        EXPECT_FLOAT_EQ(dst.w, c.wantDst.w) << c.what;
        EXPECT_FLOAT_EQ(dst.h, c.wantDst.h) << c.what;
        EXPECT_EQ(src.x, c.wantSrc.x) << c.what;
        EXPECT_EQ(src.y, c.wantSrc.y) << c.what;
        EXPECT_EQ(src.w, c.wantSrc.w) << c.what;
        EXPECT_EQ(src.h, c.wantSrc.h) << c.what;
    }
}

TEST(FitCopy, ACopyAtItsOwnSizeLandsOnWholePixelsAtAnyScale) {
    // The renderer multiplies by its scale and cuts off the fraction: a copy whose width came out
    // a hair under its texture's was stretched, at every frame, over one pixel fewer.
    for (const float k : {0.85f, 0.6666667f, 0.425f, 1.7f, 0.3333333f})
        for (const int w : {1, 37, 200, 1632, 1919})
            for (const int x : {0, 3, 101, 977}) {
                SDL_FRect dst{static_cast<float>(x) / k + 0.1f, 0, static_cast<float>(w) / k, 24 / k};
                SDL_Rect src{};
                ASSERT_TRUE(sdl::FitCopy(dst, src, w, 24, SDL_FLIP_NONE, k, SDL_FRect{0, 0, 1e5f, 1e5f}));
                EXPECT_EQ(static_cast<int>(dst.x * k), x) << "scale " << k << " at " << x;
                EXPECT_EQ(static_cast<int>(dst.w * k), w) << "scale " << k << " width " << w;
                EXPECT_EQ(static_cast<int>(dst.h * k), 24) << "scale " << k;
            }
    // A backdrop at its own size a fraction of a pixel off the screen's edge, cut to the screen:
    // the cut falls between texels on the edge, every pixel one texel (it was 919 texels over
    // 918 rows at 1632 x 918, a stretched screenful every frame).
    for (const float k : {0.85f, 0.6666667f, 1.25f}) {
        const int w = static_cast<int>(std::lround(1920 * k)), h = static_cast<int>(std::lround(1080 * k)) + 1;
        SDL_FRect dst{-0.4f / k, -0.6f / k, w / k, h / k};
        SDL_Rect src{};
        ASSERT_TRUE(sdl::FitCopy(dst, src, w, h, SDL_FLIP_NONE, k, SDL_FRect{0, 0, 1920, 1080}));
        EXPECT_EQ(static_cast<int>(dst.w * k), src.w) << "scale " << k;
        EXPECT_EQ(static_cast<int>(dst.h * k), src.h) << "scale " << k;
    }
}

// ---- A scaled copy in bands ----------------------------------------------------------------------

TEST(ScaledBands, TileExactlyTheRowsOfTheWholeCopyInWholeTexels) {
    struct Case {
        const char* what;
        SDL_Rect src;
        SDL_FRect dst;
        float scaleY;
    };
    const Case cases[] = {
        {"enlarged", {0, 0, 300, 700}, {5, 7.3f, 400, 959.4f}, 1},
        {"reduced", {0, 40, 2040, 1148}, {0, 0, 1920, 730.6f}, 1},
        {"a window that is not the canvas's size", {3, 10, 500, 900}, {20.5f, 11.2f, 600, 850.7f}, 1.3333f},
        {"a scale the rows barely change", {0, 0, 100, 1000}, {0, 0, 100, 1001}, 1},
        {"squeezed to a few rows", {0, 0, 64, 3000}, {0, 2, 64, 140}, 1},
    };
    for (const Case& c : cases) {
        const std::vector<sdl::CopyBand> bands = sdl::ScaledBands(c.src, c.dst, c.scaleY, sdl::kScaledBandRows);
        ASSERT_FALSE(bands.empty()) << c.what;
        // The rows the renderer gives a rectangle, as SDL's software renderer truncates them.
        auto rowsOf = [&](const SDL_FRect& r) {
            const int top = static_cast<int>(r.y * c.scaleY);
            return std::pair{top, top + static_cast<int>(r.h * c.scaleY)};
        };
        int row = rowsOf(c.dst).first, texel = c.src.y;
        for (const sdl::CopyBand& b : bands) {
            const auto [top, bottom] = rowsOf(b.dst);
            EXPECT_EQ(top, row) << c.what << ": a gap or an overlap";
            EXPECT_GT(bottom, top) << c.what;
            EXPECT_LE(bottom - top, sdl::kScaledBandRows + 1) << c.what;
            EXPECT_EQ(b.src.y, texel) << c.what;
            EXPECT_GT(b.src.h, 0) << c.what;
            EXPECT_EQ(b.src.x, c.src.x) << c.what;
            EXPECT_EQ(b.src.w, c.src.w) << c.what;
            EXPECT_FLOAT_EQ(b.dst.x, c.dst.x) << c.what;
            EXPECT_FLOAT_EQ(b.dst.w, c.dst.w) << c.what;
            row = bottom;
            texel += b.src.h;
        }
        EXPECT_EQ(row, rowsOf(c.dst).second) << c.what;
        EXPECT_EQ(texel, c.src.y + c.src.h) << c.what;
    }
}

// Drawn in bands, a smoothed copy covers the rows the whole copy does and looks like it.
TEST(ScaledBands, ABandedCopyLooksLikeTheWholeOne) {
    ASSERT_EQ(SDL_Init(0), 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    constexpr int kW = 320, kH = 400;
    auto draw = [&](bool banded) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
        // Soft vertical bands of colour with a hard stripe every 10 rows.
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 200, 230);
        std::vector<Uint32> pixels(200 * 230);
        for (int y = 0; y < 230; ++y)
            for (int x = 0; x < 200; ++x)
                pixels[static_cast<size_t>(y) * 200 + x] =
                    y % 10 == 0 ? 0xFF000000u : 0xFF000000u | static_cast<Uint32>(y) << 16 | static_cast<Uint32>(x) << 8 | 0x40u;
        SDL_UpdateTexture(t, nullptr, pixels.data(), 200 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        const SDL_FRect dst{10.4f, 6.7f, 290, 377.3f};
        if (banded) {
            sdl::DrawList list;
            list.SetClearColor({255, 0, 255, 255});
            list.Copy(t, dst, 0, SDL_FLIP_NONE, {255, 255, 255, 255});
            list.Execute(r);
        } else {
            SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
            SDL_RenderClear(r);
            SDL_RenderCopyF(r, t, nullptr, &dst);
        }
        SDL_RenderPresent(r);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        return target;
    };
    SDL_Surface* banded = draw(true);
    SDL_Surface* whole = draw(false);
    long off = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool bandedClear = (test_shot::PixelAt(banded, x, y) & 0xFFFFFF) == 0xFF00FF;
            const bool wholeClear = (test_shot::PixelAt(whole, x, y) & 0xFFFFFF) == 0xFF00FF;
            ASSERT_EQ(bandedClear, wholeClear) << "at " << x << ", " << y;
            off += test_shot::ChannelDifference(test_shot::PixelAt(banded, x, y), test_shot::PixelAt(whole, x, y)) > 48;
        }
    // A texel's row may land a row apart where two bands meet; nowhere else do they differ.
    EXPECT_LT(off, kW * kH / 50) << off;
    SDL_FreeSurface(banded);
    SDL_FreeSurface(whole);
    SDL_Quit();
}

// ---- A window of a picture ---------------------------------------------------------------------

using test_shot::ChannelDifference;
using test_shot::PixelAt;
using test_shot::Shot;

TEST(SvgRaster, AWindowOfAPictureIsThatPartOfTheWholeAndCanBeWrittenInPlace) {
    ASSERT_EQ(SDL_Init(0), 0);
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 200\">"
        "<rect width=\"400\" height=\"200\" fill=\"#ffeecc\"/>"
        "<circle cx=\"250\" cy=\"90\" r=\"70\" fill=\"#3355aa\" stroke=\"#221100\" stroke-width=\"6\"/>"
        "<path d=\"M0 200 L400 0 L400 20 L20 200 Z\" fill=\"#aa3355\"/></svg>";
    const SDL_Rect part{300, 100, 500, 260};  // of the picture made 1200 x 600
    std::vector<Uint32> buffer(static_cast<size_t>(part.w) * part.h, 0);
    sdl::RasterRequest inPlace{&svg, 1200, 600, part};
    inPlace.pixels = buffer.data();
    inPlace.pitch = part.w * 4;
    std::vector<sdl::RasterResult> results = sdl::RasterizeAll({{&svg, 1200, 600}, {&svg, 1200, 600, part}, inPlace});
    ASSERT_TRUE(results[0].ok && results[1].ok && results[2].ok) << results[1].error << results[2].error;
    ASSERT_EQ(results[1].surface->w, part.w);
    ASSERT_EQ(results[1].surface->h, part.h);
    EXPECT_EQ(results[2].surface, nullptr) << "written in place: no surface of its own";
    EXPECT_TRUE(results[1].opaque);
    int off = 0, offInPlace = 0;
    for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x) {
            const Uint32 whole = PixelAt(results[0].surface, part.x + x, part.y + y);
            off += ChannelDifference(PixelAt(results[1].surface, x, y), whole) > 48;
            offInPlace += ChannelDifference(buffer[static_cast<size_t>(y) * part.w + x], whole) > 48;
        }
    // Only the anti-aliasing of an edge may round differently; a shifted window differs everywhere.
    EXPECT_LT(off, part.w * part.h / 500);
    EXPECT_LT(offInPlace, part.w * part.h / 500);
    SDL_FreeSurface(results[0].surface);
    SDL_FreeSurface(results[1].surface);

    // A window that leaves the picture is refused, not read past its end.
    const std::vector<sdl::RasterResult> outside = sdl::RasterizeAll({{&svg, 1200, 600, SDL_Rect{1000, 0, 400, 100}}});
    EXPECT_FALSE(outside[0].ok);
    SDL_Quit();
}

TEST(SvgRaster, ABackdropMadeAtAScaleThatSplitsPixelsAtItsShapesEdgesHasNoSeams) {
    // Three bands side by side cover the picture; made 200 wide their edges fall inside pixels,
    // which each band covers in part. Over a clear surface those pixels came out partly clear,
    // and the window's backdrop colour showed through as thin dark lines. A picture translucent
    // throughout stays so.
    ASSERT_EQ(SDL_Init(0), 0);
    const std::string bands =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 3 1\">"
        "<rect x=\"0\" width=\"1\" height=\"1\" fill=\"#336699\"/><rect x=\"1\" width=\"1\" height=\"1\" fill=\"#996633\"/>"
        "<rect x=\"2\" width=\"1\" height=\"1\" fill=\"#669933\"/></svg>";
    const std::string veil =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 3 1\">"
        "<rect width=\"3\" height=\"1\" fill=\"#000000\" fill-opacity=\"0.6\"/></svg>";
    std::vector<sdl::RasterResult> results = sdl::RasterizeAll({{&bands, 200, 40}, {&veil, 200, 40}});
    ASSERT_TRUE(results[0].ok && results[1].ok) << results[0].error << results[1].error;
    EXPECT_TRUE(results[0].opaque);
    int clear = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) clear += (PixelAt(results[0].surface, x, y) >> 24) != 0xFF;
    EXPECT_EQ(clear, 0) << "pixels partly clear where the bands meet";
    EXPECT_FALSE(results[1].opaque);
    EXPECT_LT(PixelAt(results[1].surface, 100, 20) >> 24, 0xC0u);
    for (auto& r : results) SDL_FreeSurface(r.surface);
    SDL_Quit();
}

TEST(DrawList, TheClearIsSkippedOnlyWhenAnOpaqueBackdropCoversTheWholeTarget) {
    ASSERT_EQ(SDL_Init(0), 0);
    struct Case {
        const char* what;
        int targetW, targetH;  // the canvas (1920 x 1080) is letterboxed into it
        bool markOpaque;
        Uint8 alpha;
        bool rects;  // a filled rectangle instead of a picture
        bool covers;
    };
    for (const Case& c : {Case{"opaque backdrop", 64, 36, true, 255, false, true},
                          Case{"letterboxed: bars stay to clear", 64, 48, true, 255, false, false},
                          Case{"picture with clear pixels", 64, 36, false, 255, false, false},
                          Case{"drawn translucent", 64, 36, true, 254, false, false},
                          Case{"opaque rectangle", 64, 36, false, 255, true, true}}) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, c.targetW, c.targetH, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(r, nullptr);
        SDL_RenderSetLogicalSize(r, sdl::kCanvasWidth, sdl::kCanvasHeight);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, 8, 8);
        if (c.markOpaque) sdl::MarkOpaque(t);
        sdl::DrawList list;
        const SDL_FRect all{0, 0, sdl::kCanvasWidth, sdl::kCanvasHeight};
        if (c.rects)
            list.Rects(&all, 1, SDL_Color{10, 20, 30, c.alpha});
        else
            list.Copy(t, all, 0, SDL_FLIP_NONE, SDL_Color{255, 255, 255, c.alpha});
        EXPECT_EQ(list.FirstCoversTarget(r), c.covers) << c.what;
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
    }
    SDL_Quit();
}

// ---- The close-in on screen ----------------------------------------------------------------------

struct CloseIn {
    std::string shot;
    long long pictureBytes = 0;
    int widest = 0;
};

// The restaurant seen through the camera's close-in (5.05 to 3, as after a bust), time frozen.
CloseIn ShowCloseIn(const fs::path& dir, const std::string& name, bool cut) {
    CloseIn out;
    out.shot = (dir / (name + ".png")).string();
    sdl::GameWindow game;
    std::string error;
    EXPECT_EQ(test_shot::OpenQuietWindow(game, 1, (dir / (name + ".db")).string(), 480, 270, error), 0) << error;
    game.renderer().SetCutToScreen(cut);
    if (!cut) game.renderer().SetPictureBudget(1LL << 40);
    for (int i = 0; i < 75; ++i) game.Frame(1.0 / 60);  // past the fade-in
    game.engine().timeScale = 0;
    engine::Camera* camera = engine::Camera::main();
    EXPECT_NE(camera, nullptr);
    if (camera) camera->orthographicSize = 3;
    game.Frame(1.0 / 60);
    game.CaptureNextFrame(out.shot);
    game.Frame(1.0 / 60);
    out.pictureBytes = game.renderer().PictureBytes();
    for (const sdl::DrawCommand& c : game.renderer().List().Commands()) {
        int w = 0, h = 0;
        if (c.kind == sdl::DrawCommand::Kind::Copy && SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) == 0)
            out.widest = std::max(out.widest, w);
    }
    return out;
}

// A close-in whose pictures do not all fit makes the scenery smaller, never the panels and
// bars the player reads (they were once pushed out and made again smaller at every step).
TEST(CloseIn, UnderATightBudgetTheSceneryIsMadeSmallerNotTheOverlay) {
    test_shot::UseHeadlessDrivers();
    const TempDir temp("sp_tight");
    const fs::path& dir = temp.path;
    engine::CaptureLogSink log;
    {
        sdl::GameWindow game;
        std::string error;
        ASSERT_EQ(test_shot::OpenQuietWindow(game, 3, (dir / "prefs.db").string(), 480, 270, error), 0) << error;
        game.renderer().SetPictureBudget(9LL << 20);
        for (int i = 0; i < 75; ++i) game.Frame(1.0 / 60);
        game.engine().timeScale = 0;
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const float from = camera->orthographicSize;
        for (int step = 1; step <= 12; ++step) {  // zooming in, a new size every step
            camera->orthographicSize = from + (3 - from) * static_cast<float>(step) / 12;
            game.Frame(1.0 / 60);
        }
        int overlay = 0, smallerScenery = 0;
        for (const auto& p : game.renderer().Pictures()) {
            overlay += p.overlay;
            EXPECT_FALSE(p.overlay && p.smaller) << p.sprite << " on the overlay was made smaller";
            smallerScenery += !p.overlay && p.smaller;
        }
        EXPECT_GT(overlay, 0);
        EXPECT_GT(smallerScenery, 0) << "the budget was not tight: this shows nothing";
    }
}

// Zoomed in with more pictures than the budget holds, the scene animating (the kitchen's steam
// changes its picture a few times a second): a new picture pushes out only pictures the last
// frame did not draw, never the frame's own, which would all be made again at once (a frame of
// 50 to 90 ms on a phone, four times a second). And the camera's steps into the close-in make at
// most an allowance of new sizes a frame: the rest are drawn from their last pictures meanwhile.
TEST(CloseIn, ANewPictureNeverPushesOutTheFramesOwnAndAZoomMakesLittleAFrame) {
    test_shot::UseHeadlessDrivers();
    const TempDir temp("sp_thrash");
    engine::CaptureLogSink log;
    sdl::GameWindow game;
    std::string error;
    ASSERT_EQ(test_shot::OpenQuietWindow(game, 1, (temp.path / "prefs.db").string(), 480, 270, error), 0) << error;
    game.renderer().SetPictureBudget(18LL << 20);
    for (int i = 0; i < 75; ++i) game.Frame(1.0 / 60);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float from = camera->orthographicSize;
    long long mostInAFrame = 0;
    for (int step = 1; step <= 6; ++step) {  // 0.1 s to 3.5, as the close-in after a bust
        camera->orthographicSize = from + (3.5f - from) * static_cast<float>(step) / 6;
        const long long before = game.renderer().PicturesMade();
        game.Frame(1.0 / 60);
        mostInAFrame = std::max(mostInAFrame, game.renderer().PicturesMade() - before);
    }
    EXPECT_LE(mostInAFrame, 6) << "a step of the zoom made the whole scene again";
    const long long remadeBefore = game.renderer().PicturesRemade();
    for (int i = 0; i < 180; ++i) game.Frame(1.0 / 60);
    const long long remade = game.renderer().PicturesRemade() - remadeBefore;
    EXPECT_LE(remade, 12) << "pictures made again in 3 s of a steady close-in";
}

TEST(CloseIn, TheSceneryIsMadeOnlyAsFarAsItIsSeenAndLooksTheSame) {
    test_shot::UseHeadlessDrivers();
    const TempDir temp("sp_close_in");
    const fs::path& dir = temp.path;
    engine::CaptureLogSink log;
    const CloseIn cut = ShowCloseIn(dir, "cut", true);
    const CloseIn whole = ShowCloseIn(dir, "whole", false);

    // The backdrop, 1.68 screens wide when made whole, is about one screen wide when cut.
    EXPECT_GT(whole.widest, 3000);
    EXPECT_LE(cut.widest, sdl::kCanvasWidth + sdl::kCanvasWidth / 16 + 1);
    // Within the budget, but for the last pictures made: those are made smaller, though never
    // below half their size, so they may pass it by a little.
    EXPECT_LE(cut.pictureBytes, sdl::Renderer::kPictureBudget + sdl::Renderer::kPictureBudget / 50);
    EXPECT_LT(cut.pictureBytes, whole.pictureBytes * 2 / 3);

    Shot a(cut.shot), b(whole.shot);
    ASSERT_TRUE(a.surface && b.surface) << IMG_GetError();
    ASSERT_EQ(a.surface->w, b.surface->w);
    ASSERT_EQ(a.surface->h, b.surface->h);
    int off = 0;
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x) off += ChannelDifference(PixelAt(a.surface, x, y), PixelAt(b.surface, x, y)) > 40;
    // Edges may round a little differently; a window put in the wrong place moves whole objects.
    EXPECT_LT(off, a.surface->w * a.surface->h / 200) << "pixels that differ from the whole pictures' close-in";
}

} // namespace
