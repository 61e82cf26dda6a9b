// The finished art: every picture a scene names (and every pose picture its animators can ask
// for) is a file in assets/ that rasterises; the pose table picks the strongest pose that has a
// picture; the banded rasteriser gives the pixels of a one-piece one; on screen, an onlooker
// turning his head changes his own part of the picture and nothing else, and a big window
// gets its pictures rasterised at its own scale.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/global.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/ui.h"
#include "level/level_controller.h"
#include "menu/start_menu.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/draw_list.h"
#include "view/poses.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/svg_raster.h"
#include "platform/sdl/window_app.h"
#include "platform/sdl/shot.h"
#include "scenes/scenes.h"
#include "temp_dir.h"
#include "catalogue_levels.h"

namespace {

namespace fs = std::filesystem;

using test_shot::UseHeadlessDrivers;

std::string AssetFile(const std::string& dir, const std::string& sprite) {
    for (const char* ext : {".svg", ".png"}) {
        fs::path p = fs::path(dir) / (sprite + ext);
        if (fs::is_regular_file(p)) return p.string();
    }
    return {};
}

// Every sprite name a scene can show: its images, the pictures its code swaps in, and the
// pose pictures of its characters' animator parameters.
struct SceneSprites {
    std::set<std::string> names;
    std::set<std::string> poses;
};

SceneSprites SpritesOf(int buildIndex) {
    engine::Engine engine;
    auto store = engine::SettingsStore::InMemory();
    engine.settings = store.get();
    RegisterGameScenes(engine);
    Global::currentLevel = 0;
    engine.LoadScene(buildIndex);
    SceneSprites out;
    std::vector<engine::Component*> all;
    engine.ActiveScene()->CollectComponents(all);
    for (engine::Component* c : all) {
        if (auto* image = dynamic_cast<engine::Image*>(c)) {
            if (!image->sprite.empty()) out.names.insert(image->sprite);
            auto* animator = c->gameObject().GetComponent<engine::Animator>();
            if (!animator || image->sprite.empty() || view::IsFadeAnimator(*animator)) continue;
            for (const auto& p : animator->parameters()) {
                const view::PoseEffect e = view::PoseFor(p.name);
                if (!e.suffix.empty()) out.poses.insert(image->sprite + "_" + e.suffix);
            }
        }
        if (auto* level = dynamic_cast<LevelController*>(c)) {
            for (const auto* list : {&level->fartSprites, &level->hugeFartTexts, &level->ultraFartTexts})
                out.names.insert(list->begin(), list->end());
            if (!level->coupleGirlRotateSprite.empty()) out.names.insert(level->coupleGirlRotateSprite);
        }
        if (auto* menu = dynamic_cast<StartMenu*>(c))
            if (!menu->htpSprite.empty()) out.names.insert(menu->htpSprite);
    }
    return out;
}

TEST(Art, EveryPictureAndPoseASceneCanShowIsAFileThatRasterises) {
    const std::string dir = sdl::FindAssetDir();
    ASSERT_FALSE(dir.empty()) << "no assets folder beside the tests";
    ASSERT_EQ(SDL_Init(0), 0);
    std::vector<std::string> texts;
    std::vector<std::string> files;
    for (int scene : CatalogueScenes()) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        const SceneSprites s = SpritesOf(scene);
        EXPECT_GT(s.names.size(), 10u);
        for (const auto* set : {&s.names, &s.poses})
            for (const std::string& name : *set) {
                const std::string file = AssetFile(dir, name);
                EXPECT_FALSE(file.empty()) << name << " has no picture in " << dir;
                if (file.ends_with(".svg")) files.push_back(file);
            }
    }
    // Each SVG rasterises, small, and is not empty.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const std::string& f : files) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    std::vector<sdl::RasterRequest> requests;
    for (const std::string& t : texts) requests.push_back({&t, 96, 96});
    std::vector<sdl::RasterResult> results = sdl::RasterizeAll(requests);
    for (size_t i = 0; i < results.size(); ++i) {
        SDL_Surface* s = results[i].surface;
        ASSERT_NE(s, nullptr) << files[i] << ": " << results[i].error;
        int covered = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                covered += (static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24) > 0;
        EXPECT_GT(covered, s->w * s->h / 50) << files[i] << " draws almost nothing";
        SDL_FreeSurface(s);
    }
    SDL_Quit();
}

// ---- The pose table ----------------------------------------------------------------------------

TEST(Poses, TheStrongestStateWithAPictureWinsAndStatesWithoutOneSayAWord) {
    engine::GameFrontEnd() = scenes::FrontEndHints();  // the game's table of poses
    engine::Animator animator;
    for (const char* b : {"TurnHead", "CaughtButNotSuspicious", "PlayerCaught", "Wait"}) animator.DeclareBool(b);
    const std::set<std::string> files = {"man_turned", "man_verdict", "waitress_walk_left", "waitress_waiting"};
    const view::HasPictureFn has = [&](const std::string& s) { return files.count(s) > 0; };
    struct Case {
        std::vector<const char*> on;
        const char* rest;
        const char* sticky;
        const char* sprite;
        bool word;
    } cases[] = {
        {{}, "man", "", "man", false},
        {{"TurnHead"}, "man", "", "man_turned", false},
        // No suspicious picture: the turned head shows, with the word for the missing state.
        {{"TurnHead", "CaughtButNotSuspicious"}, "man", "", "man_turned", true},
        // A verdict covers every weaker state, pictured or not.
        {{"TurnHead", "CaughtButNotSuspicious", "PlayerCaught"}, "man", "", "man_verdict", false},
        // A direction trigger holds until a bool with a stronger picture is on.
        {{}, "waitress", "MoveLeft", "waitress_walk_left", false},
        {{"Wait"}, "waitress", "MoveLeft", "waitress_waiting", false},
        // Without any picture, the old lean-and-word look.
        {{"TurnHead"}, "woman", "", "woman", true},
    };
    for (const Case& c : cases) {
        for (const auto& p : animator.parameters()) animator.SetBool(p.name, false);
        for (const char* b : c.on) animator.SetBool(b, true);
        const view::PoseLook look = view::LookOf(animator, c.rest, c.sticky, "", has);
        EXPECT_EQ(look.sprite, c.sprite) << c.rest << " with " << c.on.size() << " on";
        EXPECT_EQ(!look.badge.empty(), c.word) << c.rest << " " << look.badge;
    }
}

// ---- The rasteriser ------------------------------------------------------------------------------

TEST(SvgRaster, BandsMeetWithoutSeamsAndAnyShapeFillsTheSizeAsked) {
    ASSERT_EQ(SDL_Init(0), 0);
    // Outlined circles and a slanted bar across the band boundaries of a tall picture.
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"900\" viewBox=\"0 0 300 900\">"
        "<rect x=\"0\" y=\"0\" width=\"300\" height=\"900\" fill=\"#ffeecc\"/>"
        "<circle cx=\"150\" cy=\"300\" r=\"120\" fill=\"#3355aa\" stroke=\"#221100\" stroke-width=\"9\"/>"
        "<circle cx=\"150\" cy=\"600\" r=\"140\" fill=\"#aa3355\"/>"
        "<path d=\"M0 0 L12 0 L300 880 L300 900 L288 900 L0 20 Z\" fill=\"#000000\"/></svg>";
    // 1200 x 3600 pixels cut into bands, against SDL_image's own one-piece picture.
    std::vector<sdl::RasterResult> banded = sdl::RasterizeAll({{&svg, 1200, 3600}});
    ASSERT_NE(banded[0].surface, nullptr) << banded[0].error;
    EXPECT_TRUE(banded[0].opaque);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, 1200, 3600);
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr);
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(whole->w, 1200);
    ASSERT_EQ(whole->h, 3600);
    // Only the anti-aliasing of an edge may differ a little (coordinates shifted by a band's
    // offset round differently); a seam or a shifted band would differ along whole rows.
    int off = 0, worstRow = 0;
    for (int y = 0; y < 3600; ++y) {
        int row = 0;
        for (int x = 0; x < 1200; ++x) {
            row += test_shot::ChannelDifference(test_shot::PixelAt(banded[0].surface, x, y), test_shot::PixelAt(whole, x, y)) > 48;
        }
        off += row;
        worstRow = std::max(worstRow, row);
    }
    EXPECT_LT(off, 1200 * 3600 / 1000) << "pixels that differ from the one-piece picture";
    EXPECT_LT(worstRow, 40) << "a row that differs from the one-piece picture";
    SDL_FreeSurface(banded[0].surface);
    SDL_FreeSurface(whole);

    // Drawn at another shape: stretched to exactly the size asked, every corner covered.
    std::vector<sdl::RasterResult> wide = sdl::RasterizeAll({{&svg, 500, 100}});
    ASSERT_NE(wide[0].surface, nullptr);
    EXPECT_EQ(wide[0].surface->w, 500);
    EXPECT_EQ(wide[0].surface->h, 100);
    EXPECT_TRUE(wide[0].opaque);
    SDL_FreeSurface(wide[0].surface);
    SDL_Quit();
}

// ---- On screen -----------------------------------------------------------------------------------

using test_shot::Shot;

// Pixels that differ between two shots inside a rectangle of the canvas.
int Differ(const Shot& a, const Shot& b, SDL_FPoint centre, int halfW, int halfH) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(centre.y) - halfH); y < std::min(1080, static_cast<int>(centre.y) + halfH); ++y)
        for (int x = std::max(0, static_cast<int>(centre.x) - halfW); x < std::min(1920, static_cast<int>(centre.x) + halfW); ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

TEST(Art, AnOnlookerTurningHisHeadChangesHisPictureAndNothingElse) {
    UseHeadlessDrivers();
    const TempDir temp("sp_art_test");
    const fs::path& dir = temp.path;
    engine::CaptureLogSink log;
    {
        sdl::GameWindow game;
        std::string error;
        ASSERT_EQ(test_shot::OpenQuietWindow(game, 1, (dir / "prefs.db").string(), 480, 270, error), 0) << error;
        // Past the fade-in, then time stands still: only what the test changes can change.
        for (int i = 0; i < 75; ++i) game.Frame(1.0 / 60);
        game.engine().timeScale = 0;
        engine::Scene& scene = *game.engine().ActiveScene();
        engine::GameObject* man = scene.FindAnywhere("BlackMan");
        engine::GameObject* woman = scene.FindAnywhere("Girl");
        ASSERT_TRUE(man && woman);
        auto* animator = man->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        animator->SetBool("TurnHead", false);
        woman->GetComponent<engine::Animator>()->SetBool("TurnHead", false);
        game.Frame(1.0 / 60);
        const std::string idle = (dir / "idle.png").string(), turned = (dir / "turned.png").string();
        game.CaptureNextFrame(idle);
        game.Frame(1.0 / 60);
        animator->SetBool("TurnHead", true);
        game.CaptureNextFrame(turned);
        game.Frame(1.0 / 60);
        const engine::Vector2 manAt = game.view().Targets().CentreOf(man).value_or(engine::Vector2{-1, -1});
        const engine::Vector2 womanAt = game.view().Targets().CentreOf(woman).value_or(engine::Vector2{-1, -1});
        ASSERT_GT(manAt.x, 0);
        ASSERT_GT(womanAt.x, 0);
        Shot a(idle), b(turned);
        ASSERT_TRUE(a.surface && b.surface) << IMG_GetError();
        // His head is the top of his 280 x 420 picture.
        EXPECT_GT(Differ(a, b, {manAt.x, manAt.y - 120}, 140, 90), 1500);
        EXPECT_EQ(Differ(a, b, {womanAt.x, womanAt.y}, 140, 210), 0);
    }
}

} // namespace

namespace {

// The widest texture of the last frame's drawing: the full-screen backdrop.
int WidestPicture(sdl::GameWindow& game, Uint32* format = nullptr) {
    int widest = 0;
    for (const sdl::DrawCommand& c : game.renderer().List().Commands()) {
        int w = 0, h = 0;
        Uint32 f = 0;
        if (c.kind == sdl::DrawCommand::Kind::Copy && SDL_QueryTexture(c.texture, &f, nullptr, &w, &h) == 0 &&
            w > widest) {
            widest = w;
            if (format) *format = f;
        }
    }
    return widest;
}

TEST(Art, PicturesAreRasterisedAtTheWindowsScaleAndCopiedOneToOne) {
    // A picture made at the canvas's scale is stretched at every copy on a smaller window; a
    // screenshot is drawn at the canvas's size whatever the window, and a resize makes new sizes.
    UseHeadlessDrivers();
    const TempDir temp("sp_art_scale");
    const fs::path& dir = temp.path;
    engine::CaptureLogSink log;
    struct Case {
        int w, h, expected;
        int resizedW = 0, resizedH = 0;  // then resized to this, expecting its width
        bool screenshot = false;         // then one frame captured at the canvas's size
    };
    for (const Case& c : {Case{480, 270, 480, 0, 0, true}, Case{1280, 720, 1280, 1632, 918}, Case{3840, 2160, 3840}}) {
        sdl::GameWindow game;
        std::string error;
        ASSERT_EQ(test_shot::OpenQuietWindow(game, 1, (dir / "prefs.db").string(), c.w, c.h, error), 0) << error;
        // Past the first frames, whose curtain covers everything.
        for (int i = 0; i < 40; ++i) game.Frame(1.0 / 60);
        Uint32 format = 0;
        EXPECT_NEAR(WidestPicture(game, &format), c.expected, 1) << "window " << c.w << " x " << c.h;
        // The opaque backdrop is in the window's own format: copied without converting a pixel.
        EXPECT_STREQ(SDL_GetPixelFormatName(format), SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(game.window())))
            << "window " << c.w << " x " << c.h;
        if (c.resizedW > 0) {
            SDL_SetWindowSize(game.window(), c.resizedW, c.resizedH);
            for (int i = 0; i < 3; ++i) game.Frame(1.0 / 60);
            EXPECT_NEAR(WidestPicture(game), c.resizedW, 1) << "resized to " << c.resizedW << " x " << c.resizedH;
        }
        if (c.screenshot) {
            game.CaptureNextFrame((dir / "shot.png").string());
            game.Frame(1.0 / 60);
            EXPECT_NEAR(WidestPicture(game), sdl::kCanvasWidth, 1) << "screenshot from " << c.w << " x " << c.h;
        }
    }
}

} // namespace
