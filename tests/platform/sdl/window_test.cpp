// The window front end, headless: SDL's offscreen video driver with the plain software
// renderer and the dummy sound driver. Sessions step fixed 1/60 s frames and never sleep;
// small windows keep the pixel work (and so the tests) fast.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/global.h"
#include "core/scriptable.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/prefs.h"
#include "engine/settings_store.h"
#include "engine/ui.h"
#include "level/level_controller.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/input.h"
#include "view/particle_view.h"
#include "platform/sdl/real_time_loop.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window_app.h"
#include "platform/sdl/shot.h"
#include "scenes/scenes.h"
#include "temp_dir.h"
#include "catalogue_levels.h"

namespace {

namespace fs = std::filesystem;
// The frame counts in the tests rest on this step: Frames(30) is half a second of play and
// Frames(60) a whole one.
constexpr double kDt = 1.0 / 60.0;

using test_shot::UseHeadlessDrivers;

// One game session in a small headless window.
struct Session {
    engine::CaptureLogSink log;  // outlives the session: the scene may log as it unloads
    sdl::GameWindow game;
    int status = -1;
    std::string error;

    Session(WindowOptions options, int width = 480, int height = 270,
            const RegisterScenesFn& scenes = RegisterGameScenes) {
        UseHeadlessDrivers();
        Global::currentLevel = 0;
        status = game.Open(options, scenes, error, width, height);
    }
    static WindowOptions At(int scene, const std::string& prefs) {
        WindowOptions o;
        o.scene = scene;
        o.prefsPath = prefs;
        o.seed = 1;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame(kDt);
    }
    void RunUntil(double t) {
        while (game.engine().unscaledTime + 1e-9 < t) game.Frame(kDt);
    }
    engine::GameObject* Obj(std::string_view name) {
        engine::GameObject* o = game.engine().ActiveScene()->FindAnywhere(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    SDL_FPoint CentreOf(std::string_view name) {
        auto c = game.view().Targets().CentreOf(Obj(name));
        EXPECT_TRUE(c.has_value()) << name << " was not drawn";
        const engine::Vector2 at = c.value_or(engine::Vector2{-1, -1});
        return SDL_FPoint{at.x, at.y};
    }
    void Finger(Uint32 type, SDL_FingerID finger, SDL_FPoint canvas) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = canvas.x / static_cast<float>(sdl::screenCanvas.width);
        e.tfinger.y = canvas.y / static_cast<float>(sdl::screenCanvas.height);
        e.tfinger.pressure = 1;
        e.tfinger.windowID = game.WindowId();
        SDL_PushEvent(&e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = game.WindowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void WindowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = game.WindowId();
        SDL_PushEvent(&e);
    }
    void AppEvent(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    LevelController& Level() {
        LevelController* c = RunningLevelController();
        EXPECT_NE(c, nullptr);
        return *c;
    }
};

// Answers false rather than failing when the scene has nothing to inspect, so that a test can use
// it to decide whether to skip.
bool HasOperation(std::string_view name) {
    Inspectable* main = FindInspectable();
    if (!main) return false;
    for (const std::string& n : main->OperationNames())
        if (n == name) return true;
    return false;
}

// ---- Pictures ------------------------------------------------------------------------------

TEST(SdlFrontEnd, EverySceneDrawsAFullCanvasPictureWhateverTheWindowShape) {
    TempDir dir;
    for (int scene : CatalogueScenes()) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        const std::string png = dir.File("scene" + std::to_string(scene) + ".png");
        {
            // A square window, narrower than 4:3: the canvas is the 4:3 one, letterboxed in it,
            // and the picture is the canvas.
            Session s(Session::At(scene, dir.File("prefs.db")), 400, 400);
            ASSERT_EQ(s.status, 0) << s.error;
            s.Frames(3);
            s.game.CaptureNextFrame(png);
            s.Frames(1);
            EXPECT_FALSE(s.game.CaptureFailed());
        }
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, sdl::kCanvasWidth);
        EXPECT_EQ(shot->h, sdl::kCanvasWidth * 3 / 4);
        // Not blank: many colours, and much of the canvas differs from its commonest colour.
        std::map<Uint32, int> counts;
        int samples = 0;
        for (int y = 0; y < shot->h; y += 8)
            for (int x = 0; x < shot->w; x += 8, ++samples)
                ++counts[static_cast<const Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x] & 0xFFFFFFu];
        int commonest = 0;
        for (auto& [colour, n] : counts) commonest = std::max(commonest, n);
        EXPECT_GE(counts.size(), 8u);
        EXPECT_GE(samples - commonest, samples / 50);
        SDL_FreeSurface(shot);
    }
}

// The canvas keeps its 1920 x 1080 core and grows in one direction only. A wider window widens it,
// up to 2520 for 21:9, which is where 3440 x 1080 stops. A narrower one makes it taller, up to
// 1440 for 4:3, which is where the square window stops. A window of no size gets the plain 1920 x
// 1080.
TEST(CanvasShape, FollowsTheWindowFrom4By3To21By9AndLetterboxesPastThem) {
    struct Case {
        int w, h;
        sdl::CanvasShape canvas;
    };
    for (const Case& c : {Case{1920, 1080, {1920, 1080}}, Case{1280, 720, {1920, 1080}}, Case{2400, 1080, {2400, 1080}},
                          Case{2340, 1080, {2340, 1080}}, Case{2520, 1080, {2520, 1080}}, Case{3440, 1080, {2520, 1080}},
                          Case{1024, 768, {1920, 1440}}, Case{400, 400, {1920, 1440}}, Case{0, 0, {1920, 1080}}}) {
        const sdl::CanvasShape got = sdl::CanvasFor(c.w, c.h);
        EXPECT_EQ(got.width, c.canvas.width) << c.w << " x " << c.h;
        EXPECT_EQ(got.height, c.canvas.height) << c.w << " x " << c.h;
    }
}

TEST(SdlFrontEnd, APhoneShapedWindowIsFilledAndItsControlsKeepToTheCorners) {
    TempDir dir;
    const std::string png = dir.File("phone.png");
    Session s(Session::At(1, dir.File("prefs.db")), 800, 360);  // 20:9
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(40);  // past the opening curtain
    const SDL_FPoint push = s.CentreOf("PushBtn"), hold = s.CentreOf("HoldBtn"), pause = s.CentreOf("PauseBtn");
    const SDL_FPoint player = s.CentreOf("Character");
    s.game.CaptureNextFrame(png);
    s.Frames(1);
    // 800 / 360 is 20:9, and 1080 * 20 / 9 = 2400. That is 480 more than the usual 1920, so each
    // side gains 240 and the centre moves to x = 1200.
    ASSERT_EQ(sdl::screenCanvas.width, 2400);
    // The controls moved out with the edges (less the notch's margin); the play stays in the middle.
    EXPECT_NEAR(push.x, 1200 + 785 + (240 - 72), 2);
    // Hold sits 785 left of the centre on the usual canvas. It moves out by the side's 240 less a
    // margin of 72, giving 1200 - 785 - 168 = 247. Push mirrors this at 2153.
    EXPECT_NEAR(hold.x, 1200 - 785 - (240 - 72), 2);
    EXPECT_LT(pause.x, 300);
    EXPECT_NEAR(player.x, 1200, 2);
    // Scenery to the very edges: no column of the empty backdrop.
    test_shot::Shot shot(png);
    ASSERT_NE(shot.surface, nullptr) << IMG_GetError();
    ASSERT_EQ(shot.surface->w, 2400);
    // Columns 2 and 2397 lie at the very edges, 120 and 2280 in the middle of the 240 pixel strips
    // that the wider canvas adds. Each is sampled at every twentieth row, 54 points, and a single
    // one in the backdrop's colour fails.
    for (int x : {2, 120, 2280, 2397}) {
        int empty = 0;
        for (int y = 0; y < shot.surface->h; y += 20) empty += shot.At(x, y) == 0x18181e;
        EXPECT_EQ(empty, 0) << "column " << x;
    }
}

// A scene of its own for the drawing rules: a camera, a world canvas with a box, an overlay
// with a button, and a fade curtain over everything.
void RegisterProbeScene(engine::Engine& e) {
    // Its curtain ("Fade") is told apart by the triggers the game names for curtains.
    engine::GameFrontEnd().curtainCover = "Start";
    engine::GameFrontEnd().curtainUncover = "Stop";
    e.RegisterScene(0, "Probe", [](engine::Scene& scene) {
        using namespace engine;
        GameObject* camera = scene.CreateObject("Main Camera");
        camera->transform().localPosition = {0, 0, -10};
        camera->AddComponent<Camera>()->orthographicSize = 5.05f;

        GameObject* world = scene.CreateObject("WorldCanvas");
        world->transform().localScale = {10.1f / 1080, 10.1f / 1080, 1};
        world->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::World;
        GameObject* content = world->AddChild("Content");
        GameObject* box = content->AddChild("Box");
        box->transform().localPosition = {300, 100, 0};
        box->transform().size = {100, 100};
        // Both stop presses, as a panel's backdrop does; a plain picture would let them through.
        box->AddComponent<Image>()->sprite = "box";
        box->GetComponent<Image>()->blocksPresses = true;
        GameObject* under = content->AddChild("UnderButton");
        under->transform().localPosition = {-600, -300, 0};
        under->transform().size = {300, 300};
        under->AddComponent<Image>()->sprite = "under";
        under->GetComponent<Image>()->blocksPresses = true;

        GameObject* overlay = scene.CreateObject("Canvas");
        overlay->AddComponent<Canvas>()->sortingOrder = 10;
        GameObject* button = overlay->AddChild("Btn");
        button->transform().localPosition = {-600, -300, 0};
        button->transform().size = {200, 100};
        button->AddComponent<Image>()->sprite = "btn";
        button->AddComponent<Button>();

        GameObject* fade = overlay->AddChild("Fade");
        fade->transform().size = {1920, 1080};
        fade->AddComponent<Image>()->color = {0, 0, 0, 0};
        fade->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        auto* animator = fade->AddComponent<Animator>();
        animator->DeclareTrigger("Start");
        animator->DeclareTrigger("Stop");
    });
}

TEST(SdlFrontEnd, WorldCanvasFollowsTheCameraZoomAndOverlaysStayPut) {
    TempDir dir;
    Session s(Session::At(0, dir.File("prefs.db")), 480, 270, RegisterProbeScene);
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(1);
    SDL_FPoint box = s.CentreOf("Box");
    EXPECT_NEAR(box.x, 960 + 300, 0.5);
    EXPECT_NEAR(box.y, 540 - 100, 0.5);
    SDL_FPoint button = s.CentreOf("Btn");
    EXPECT_NEAR(button.x, 960 - 600, 0.5);
    EXPECT_NEAR(button.y, 540 + 300, 0.5);
    // The topmost shown object takes the press (the overlay is over the world); a hidden one
    // takes none.
    EXPECT_EQ(s.game.view().Targets().HitTest(960 - 600, 540 + 300), s.Obj("Btn"));
    s.Obj("Btn")->SetActive(false);
    s.Frames(1);
    EXPECT_EQ(s.game.view().Targets().HitTest(960 - 600, 540 + 300), s.Obj("UnderButton"));
    s.Obj("Btn")->SetActive(true);

    // Half the orthographic size: the world doubles about the screen's centre.
    engine::Camera::main()->orthographicSize = 5.05f / 2;
    s.Frames(1);
    box = s.CentreOf("Box");
    EXPECT_NEAR(box.x, 960 + 600, 0.5);
    EXPECT_NEAR(box.y, 540 - 200, 0.5);
    EXPECT_EQ(s.game.view().Targets().HitTest(960 + 600 + 90, 540 - 200 - 90), s.Obj("Box"));  // 2x its 50 half-size
    EXPECT_EQ(s.game.view().Targets().HitTest(960 + 600 + 110, 540 - 200), nullptr);
    button = s.CentreOf("Btn");
    EXPECT_NEAR(button.x, 960 - 600, 0.5);
    EXPECT_NEAR(button.y, 540 + 300, 0.5);

    // The controller's object moving moves what hangs under it.
    s.Obj("Content")->transform().localPosition = {-100, 0, 0};
    s.Frames(1);
    EXPECT_NEAR(s.CentreOf("Box").x, 960 + 400, 0.5);
}

TEST(SdlFrontEnd, FadeAnimatorCoversAndUncoversTheScreenInASecond) {
    TempDir dir;
    Session s(Session::At(0, dir.File("prefs.db")), 480, 270, RegisterProbeScene);
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(2);
    auto* fade = s.Obj("Fade")->GetComponent<engine::Animator>();
    EXPECT_EQ(s.game.view().FadeLevel(), 0);
    fade->SetTrigger("Start");
    s.Frames(30);
    EXPECT_FALSE(fade->IsTriggerSet("Start"));  // the front end took it
    EXPECT_NEAR(s.game.view().FadeLevel(), 0.5, 0.02);
    s.Frames(35);
    EXPECT_EQ(s.game.view().FadeLevel(), 1);
    // The curtain never takes a press, even while it covers the screen.
    EXPECT_EQ(s.game.view().Targets().HitTest(960 - 600, 540 + 300), s.Obj("Btn"));
    // A disabled animator freezes the curtain where it is.
    fade->SetTrigger("Stop");
    s.Frames(15);
    fade->enabled = false;
    const float frozen = s.game.view().FadeLevel();
    s.Frames(30);
    EXPECT_EQ(s.game.view().FadeLevel(), frozen);
    fade->enabled = true;
    s.Frames(60);
    EXPECT_EQ(s.game.view().FadeLevel(), 0);
}

TEST(SdlFrontEnd, AnUnchangedPictureIsNotDrawnAgain) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(2);
    EXPECT_TRUE(s.game.DrewLastFrame());
    // Stopped time (the pause): nothing moves, so the window keeps its last picture.
    s.game.engine().timeScale = 0;
    // Only the last of the three frames is checked, which leaves room for a final redraw as the
    // time stops.
    s.Frames(3);
    EXPECT_FALSE(s.game.DrewLastFrame());
    // An exposed window may have lost its contents, so it has to be drawn again even though
    // nothing in the game has changed.
    s.WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    s.Frames(1);
    EXPECT_TRUE(s.game.DrewLastFrame());
}

TEST(SdlFrontEnd, TheRealTimeFrameStepsTheClocksTimeClampedAndNeverBackwards) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    sdl::RealTimeLoop loop(s.game);
    // Clock readings (a made-up clock, seconds) and the step each frame must take.
    const struct {
        double now, step;
    } frames[] = {{50.0, 0.0}, {50.02, 0.02}, {57.0, 0.1}, {56.0, 0.0}, {56.01, 0.01}};
    // The first reading has nothing to be measured from and steps 0. The jump from 50.02 to 57 is
    // cut to 0.1, so a stall does not become one huge step. The reading that goes back to 56 steps
    // 0 but still becomes the new base: the next one, 56.01, steps 0.01. Both the loop's own
    // report and the engine's clock are checked.
    for (const auto& f : frames) {
        const double before = s.game.engine().unscaledTime;
        loop.Frame(f.now);
        EXPECT_NEAR(loop.LastStep(), f.step, 1e-9) << "at " << f.now;
        EXPECT_NEAR(s.game.engine().unscaledTime - before, f.step, 1e-6) << "at " << f.now;
    }
    // After a time away, the first frame back steps nothing.
    loop.Restart();
    // Restart forgets the last reading, so 90 is treated like a first frame. Without it, the 33.99
    // seconds since 56.01 would be stepped as the clamped 0.1.
    loop.Frame(90.0);
    EXPECT_EQ(loop.LastStep(), 0.0);
}

TEST(SdlFrontEnd, AFlatTintBehindAPanelIsAFilledRectangleNotAStretchedPicture) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(70);
    ASSERT_NE(FindInspectable(), nullptr);
    ASSERT_TRUE(FindInspectable()->CallOperation("PauseGame", std::nullopt));
    s.Frames(2);
    // The pause panel's backdrop dims the whole canvas: one rectangle, no 4 x 4 picture scaled up.
    bool dimmed = false;
    // The test reads the list of draw commands instead of pixels, since a stretched tiny picture
    // and a filled rectangle can look the same on screen. A translucent fill, with alpha strictly
    // between 0 and 255, counts as the dimming.
    for (const sdl::DrawCommand& c : s.game.renderer().List().Commands()) {
        int w = 0, h = 0;
        if (c.kind == sdl::DrawCommand::Kind::Copy && SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) == 0) {
            EXPECT_FALSE(w <= 4 && h <= 4 && c.dst.w >= sdl::kCanvasWidth) << "a flat tint stretched over the screen";
        }
        if (c.kind == sdl::DrawCommand::Kind::Rects && c.color.a > 0 && c.color.a < 255) dimmed = true;
    }
    EXPECT_TRUE(dimmed);
}

TEST(ParticleViewTest, EmitsAtTheRateStopsEmittingAndClears) {
    engine::ParticleSystem system;
    system.rateOverTime = 30;
    view::ParticleView view("FartParticles", 5);
    for (int i = 0; i < 60; ++i) view.Step(system, {100, 100}, 1 / 60.0f);
    EXPECT_TRUE(view.Particles().empty());  // not playing yet
    system.Play();
    for (int i = 0; i < 30; ++i) view.Step(system, {100, 100}, 1 / 60.0f);
    EXPECT_NEAR(static_cast<double>(view.Particles().size()), 15, 1);  // half a second at 30 a second
    system.Stop();
    view.Step(system, {100, 100}, 1 / 60.0f);
    EXPECT_FALSE(view.Particles().empty());  // the puffs already out fade away
    for (int i = 0; i < 120; ++i) view.Step(system, {100, 100}, 1 / 60.0f);
    EXPECT_TRUE(view.Particles().empty());
    system.Play();
    for (int i = 0; i < 30; ++i) view.Step(system, {100, 100}, 1 / 60.0f);
    system.Stop(engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    view.Step(system, {100, 100}, 1 / 60.0f);
    EXPECT_TRUE(view.Particles().empty());
}

// ---- Input ---------------------------------------------------------------------------------

// What the last frame laid out for an object, by kind; empty when it was not drawn.
view::Box PlacedBox(Session& s, std::string_view name, sdl::Renderer::Placed::Kind kind) {
    const engine::GameObject* object = s.Obj(name);
    for (const auto& p : s.game.renderer().Layout())
        if (p.object == object && p.kind == kind) return p.box;
    return {};
}

TEST(SdlFrontEnd, PushSquashesAsAFingerLandsAndAWatchersFillingMeterLightsTheScreensRim) {
    TempDir dir;
    Session s(Session::At(4, dir.File("prefs.db")));  // the supervisor watches from the start
    ASSERT_EQ(s.status, 0) << s.error;
    s.game.renderer().SetRecordLayout(true);
    auto rim = [&] {
        int red = 0;
        for (const sdl::DrawCommand& c : s.game.renderer().List().Commands())
            red += c.kind == sdl::DrawCommand::Kind::Rects && c.color.r > 200 && c.color.g < 80;
        return red;
    };
    s.RunUntil(1.0);
    EXPECT_EQ(rim(), 0);
    const view::Box up = PlacedBox(s, "PushBtn", sdl::Renderer::Placed::Kind::Control);
    s.Finger(SDL_FINGERDOWN, 1, s.CentreOf("PushBtn"));
    s.Frames(1);
    const view::Box down = PlacedBox(s, "PushBtn", sdl::Renderer::Placed::Kind::Control);
    ASSERT_GT(up.h, 0);
    EXPECT_LT(down.h, up.h * 0.96f) << "no squash in the frame the finger landed";
    // Pushing under his eyes fills his meter: the rim glows before the bust.
    s.RunUntil(2.0);
    EXPECT_GT(rim(), 0);
}

TEST(SdlFrontEnd, APraiseWordPopsInAndFadesOutByItself) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.game.renderer().SetRecordLayout(true);
    s.RunUntil(1.0);
    s.Level().greatTextAnim->SetActive(true);  // as a long push leaves it
    s.Frames(1);
    const view::Box popping = PlacedBox(s, "GreatText", sdl::Renderer::Placed::Kind::Picture);
    s.Frames(30);
    const view::Box shown = PlacedBox(s, "GreatText", sdl::Renderer::Placed::Kind::Picture);
    EXPECT_GT(shown.w, 0);
    EXPECT_LT(popping.w, shown.w);
    s.Frames(150);
    EXPECT_TRUE(s.Level().greatTextAnim->activeSelf());
    EXPECT_EQ(PlacedBox(s, "GreatText", sdl::Renderer::Placed::Kind::Picture).w, 0) << "still up 3 s later";
}

TEST(SdlFrontEnd, TwoFingersHoldPushAndHoldAtOnce) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.RunUntil(1.5);  // the bar has started filling: Hold has something to hold
    LevelController& level = s.Level();
    ASSERT_GT(level.fartBar.fartProgress, 0);
    const SDL_FPoint push = s.CentreOf("PushBtn"), hold = s.CentreOf("HoldBtn");

    // The two fingers have ids of their own, and each keeps the button it landed on until it
    // lifts. The frame between them makes the second press arrive while the first is already being
    // held.
    s.Finger(SDL_FINGERDOWN, 1, push);
    s.Frames(1);
    s.Finger(SDL_FINGERDOWN, 2, hold);
    s.Frames(1);
    EXPECT_TRUE(level.playerFarting);
    EXPECT_TRUE(level.playerAnimController->GetBool("HoldFart"));
    EXPECT_TRUE(s.game.input().IsPressed(s.Obj("PushBtn")));
    EXPECT_TRUE(s.game.input().IsPressed(s.Obj("HoldBtn")));

    // Lifting Push while Hold stays down ends the push, not the hold.
    s.Finger(SDL_FINGERUP, 1, push);
    s.Frames(1);
    EXPECT_FALSE(level.playerFarting);
    EXPECT_TRUE(level.playerAnimController->GetBool("HoldFart"));
    EXPECT_FALSE(level.fartBar.holdFartStarted);

    // Released over Hold: up, then the click that starts the hold period.
    s.Finger(SDL_FINGERUP, 2, hold);
    s.Frames(1);
    EXPECT_TRUE(level.fartBar.holdFartStarted);
    EXPECT_EQ(s.game.input().PointersDown(), 0);
}

// The system taking a finger (the notification shade, a call) cancels its touch: the press ends,
// and the control under it is not clicked. Each control is tried with a cancel, then with a plain
// lift that must click it, so a control the finger never reached cannot pass.
TEST(SdlFrontEnd, ACancelledTouchEndsThePressWithoutAClick) {
    struct Case {
        int scene;
        const char* control;
        bool paused;  // on the pause panel
    };
    const Case cases[] = {{1, "PauseBtn", false}, {1, "PushBtn", false},  {1, "HoldBtn", false},
                          {1, "RestartBtn", true}, {1, "ResumeBtn", true}, {0, "StoryModeBtn", false},
                          {0, "OnlineModeBtn", false}, {0, "SoundBtn", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        TempDir dir;
        Session s(Session::At(c.scene, dir.File("prefs.db")));
        ASSERT_EQ(s.status, 0) << s.error;
        s.RunUntil(1.5);
        if (c.paused) {
            s.Level().PauseGame();
            s.Frames(30);
        }
        auto* button = s.Obj(c.control)->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        int clicks = 0;
        button->AddListener([&clicks] { ++clicks; });
        const SDL_FPoint at = s.CentreOf(c.control);

        s.Finger(SDL_FINGERDOWN, 4, at);
        s.Frames(1);
        EXPECT_TRUE(s.game.input().IsPressed(s.Obj(c.control)));
        s.Finger(sdl::InputRouter::FingerCancelledEvent(), 4, at);
        s.Frames(2);
        EXPECT_EQ(clicks, 0) << "a cancelled touch clicked";
        EXPECT_EQ(s.game.input().PointersDown(), 0) << "the press did not end";
        if (c.scene == 1) {
            EXPECT_FALSE(s.Level().fartBar.holdFartStarted);
            EXPECT_NE(s.game.engine().timeScale, c.paused ? 1.0f : 0.0f) << "the pause changed";
        }

        s.Finger(SDL_FINGERDOWN, 5, at);
        s.Frames(1);
        s.Finger(SDL_FINGERUP, 5, at);
        s.Frames(1);
        EXPECT_EQ(clicks, 1) << "a lifted finger did not click";
    }
}

TEST(SdlFrontEnd, ReleasingAwayFromAButtonDoesNotClickIt) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.RunUntil(1.5);
    const SDL_FPoint hold = s.CentreOf("HoldBtn");
    s.Finger(SDL_FINGERDOWN, 3, hold);
    s.Frames(1);
    // The finger lands on Hold but lifts in the middle of the canvas. The button that was pressed
    // still gets its up, which ends the hold animation, but no click, so the hold period does not
    // start.
    s.Finger(SDL_FINGERUP, 3, SDL_FPoint{960, 540});
    s.Frames(1);
    EXPECT_FALSE(s.Level().fartBar.holdFartStarted);
    EXPECT_FALSE(s.Level().playerAnimController->GetBool("HoldFart"));  // the up still arrived
}

TEST(SdlFrontEnd, SpaceHoldsPushAndHPressesHold) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.RunUntil(1.5);
    s.Key(SDL_KEYDOWN, SDLK_SPACE);
    s.Frames(20);
    EXPECT_TRUE(s.Level().playerFarting);
    s.Key(SDL_KEYUP, SDLK_SPACE);
    s.Frames(1);
    EXPECT_FALSE(s.Level().playerFarting);
    s.Key(SDL_KEYDOWN, SDLK_h);
    // Down and up are both queued before the next frame, like a very quick tap. The window must
    // handle the two in order within that one frame; looking only at the key's state at the end of
    // the frame would miss the tap.
    s.Key(SDL_KEYUP, SDLK_h);
    s.Frames(1);
    EXPECT_TRUE(s.Level().fartBar.holdFartStarted);
}

// The keys are the game's to hand over: given another set, the window follows it and Space
// works nothing.
TEST(SdlFrontEnd, TheWindowTakesItsControlKeysFromTheGame) {
    TempDir dir;
    const auto withOtherKeys = [](engine::Engine& e) {
        RegisterGameScenes(e);
        // The list is replaced as a whole, not added to, so Space and H lose their controls. The
        // entry ties the key "p" to the push button, and the test then expects P to act just as
        // Space did: held while down, ended on release.
        engine::GameFrontEnd().controlKeys = {{"p", "pushBtn", "PushBtn", true}};
    };
    Session s(Session::At(1, dir.File("prefs.db")), 480, 270, withOtherKeys);
    ASSERT_EQ(s.status, 0) << s.error;
    s.RunUntil(1.5);
    s.Key(SDL_KEYDOWN, SDLK_SPACE);
    s.Frames(20);
    EXPECT_FALSE(s.Level().playerFarting);
    s.Key(SDL_KEYUP, SDLK_SPACE);
    s.Key(SDL_KEYDOWN, SDLK_p);
    s.Frames(20);
    EXPECT_TRUE(s.Level().playerFarting);
    s.Key(SDL_KEYUP, SDLK_p);
    s.Frames(1);
    EXPECT_FALSE(s.Level().playerFarting);
    // The hints are a global that outlives the session. Putting the game's own set back keeps
    // later tests from running with P in place of Space.
    engine::GameFrontEnd() = scenes::FrontEndHints();
}

TEST(SdlFrontEnd, LosingFocusPausesALevel) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(2);
    if (!HasOperation("PauseGame")) GTEST_SKIP() << "the level has no PauseGame yet";
    // Not while the pause button is away (the end panels, a tutorial).
    engine::GameObject* pause = FindInspectable()->ControlByField("pauseBtn");
    ASSERT_NE(pause, nullptr);
    pause->SetActive(false);
    // With the pause button hidden, even a minimised window must leave the time running. The
    // button's visibility is what tells the window whether the level may be paused now.
    s.WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    s.Frames(2);
    EXPECT_EQ(s.game.engine().timeScale, 1);
    pause->SetActive(true);
    // The window is restored first, so that the focus loss that follows is a new event on a
    // visible window and not a remainder of the minimising above.
    s.WindowEvent(SDL_WINDOWEVENT_RESTORED);
    s.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    s.Frames(2);
    EXPECT_EQ(s.game.engine().timeScale, 0);
    // It stays paused when the window comes back.
    s.WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    s.Frames(2);
    EXPECT_EQ(s.game.engine().timeScale, 0);
}

// ---- Sound ---------------------------------------------------------------------------------

void RegisterSpeakerScene(engine::Engine& e) {
    e.RegisterScene(0, "Speaker", [](engine::Scene& scene) {
        auto* source = scene.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
        // The clip is one the game does not synthesise, so it is played as a placeholder tone. Its
        // length of 0.5 s is what the frame counts in the sound tests are measured against.
        source->clip = engine::AudioClip::Get("probe_chime", 0.5f);
    });
}

TEST(SdlFrontEnd, SoundFollowsPlayPauseStopOneShotsAndTheClipsLength) {
    TempDir dir;
    Session s(Session::At(0, dir.File("prefs.db")), 480, 270, RegisterSpeakerScene);
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(1);
    ASSERT_TRUE(s.game.sound().Available());
    auto* source = s.Obj("Speaker")->GetComponent<engine::AudioSource>();
    sdl::SoundOutput& sound = s.game.sound();

    source->Play();
    s.Frames(1);
    EXPECT_EQ(sound.OwnedChannels(), 1);
    EXPECT_EQ(sound.PlayingChannels(), 1);
    // The placeholder is exactly as long as the clip.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_Chunk* chunk = sound.ChunkOf(source->clip);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->alen, static_cast<Uint32>(std::lround(0.5 * frequency)) * static_cast<Uint32>(channels) * 2);

    source->Pause();
    s.Frames(1);
    EXPECT_EQ(sound.OwnedChannels(), 1);
    EXPECT_EQ(sound.PlayingChannels(), 0);
    source->UnPause();
    source->PlayOneShot(engine::AudioClip::Get("probe_shot", 0.3f));
    source->PlayOneShot(engine::AudioClip::Get("probe_shot", 0.3f));
    s.Frames(1);
    EXPECT_EQ(sound.OwnedChannels(), 3);
    EXPECT_EQ(sound.PlayingChannels(), 3);
    source->Stop();  // cuts the one-shots too
    s.Frames(1);
    EXPECT_EQ(sound.OwnedChannels(), 0);

    // A clip that is not looping ends with the engine's clip; a looping one goes on.
    source->Play();
    s.Frames(36);
    EXPECT_EQ(sound.OwnedChannels(), 0);
    source->loop = true;
    source->Play();
    s.Frames(45);
    EXPECT_EQ(sound.OwnedChannels(), 1);
    EXPECT_EQ(sound.PlayingChannels(), 1);

    // Muted, as the game says: silent, still in step.
    const auto gameMuted = engine::GameFrontEnd().muted;
    engine::GameFrontEnd().muted = [] { return true; };
    s.Frames(1);
    engine::GameFrontEnd().muted = gameMuted;
    const int channel = sound.ClipChannelOf(*source);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    // A destroyed source stops sounding.
    engine::Destroy(s.Obj("Speaker"));
    s.Frames(2);
    EXPECT_EQ(sound.OwnedChannels(), 0);
}

// A paused source given another clip plays that clip when it is un-paused: the mixer's channel
// must not resume the old one.
TEST(SdlFrontEnd, ANewClipOnAPausedSourceIsWhatResumes) {
    TempDir dir;
    Session s(Session::At(0, dir.File("prefs.db")), 480, 270, RegisterSpeakerScene);
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(1);
    auto* source = s.Obj("Speaker")->GetComponent<engine::AudioSource>();
    sdl::SoundOutput& sound = s.game.sound();
    engine::AudioClip* first = source->clip;
    source->Play();
    s.Frames(3);
    source->Pause();
    s.Frames(1);
    // Another name and another length give a separate clip with a chunk of its own, so the two
    // checks at the end can tell which one the mixer holds.
    engine::AudioClip* second = engine::AudioClip::Get("probe_other_chime", 0.7f);
    source->clip = second;
    source->UnPause();
    s.Frames(1);
    const int channel = sound.ClipChannelOf(*source);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // Mix_GetChunk reports the chunk last put on a channel, even after it has ended. The check
    // that the channel is playing is therefore needed as well.
    EXPECT_EQ(Mix_GetChunk(channel), sound.ChunkOf(second));
    EXPECT_NE(Mix_GetChunk(channel), sound.ChunkOf(first));
}

// A sting is cut by nothing: the remark that follows it stops the source (which cuts its
// one-shots in the engine's state), and the sting plays out under the remark.
TEST(SdlFrontEnd, ASourcesStopLetsItsStingRingOn) {
    TempDir dir;
    Session s(Session::At(0, dir.File("prefs.db")), 480, 270, RegisterSpeakerScene);
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(1);
    ASSERT_TRUE(s.game.sound().Available());
    sdl::SoundOutput& sound = s.game.sound();
    auto* source = s.Obj("Speaker")->GetComponent<engine::AudioSource>();
    engine::AudioClip* sting = engine::AudioClip::Get("danger_sting_probe", 60);  // outlasts any stall
    source->PlayOneShot(sting);
    s.Frames(1);
    Mix_Chunk* chunk = sound.ChunkOf(sting);
    ASSERT_NE(chunk, nullptr);
    int channel = -1;
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) channel = c;
    ASSERT_GE(channel, 0);
    source->Stop();
    source->PlayOneShot(engine::AudioClip::Get("probe_remark", 1));
    s.Frames(1);
    SDL_Delay(60);  // longer than any fade: a cut sting would be halted by the next frame
    s.Frames(2);
    EXPECT_TRUE(Mix_Playing(channel));
    EXPECT_EQ(Mix_GetChunk(channel), chunk);
    EXPECT_EQ(sound.OwnedChannels(), 1) << "the remark's; the sting belongs to no one now";
}

// Every clip a level may play is the mixer's before play needs it, so that no clip change of a
// push (nor a sting, nor a remark) waits for its sound to be made.
TEST(SdlFrontEnd, EveryClipOfALevelIsMadeBeforePlayNeedsIt) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(2);  // the sound opens once the first frame is on screen
    sdl::SoundOutput& sound = s.game.sound();
    ASSERT_TRUE(sound.Available());
    sound.WaitUntilPrepared();
    EXPECT_TRUE(sound.Prepared());
    const auto* c = s.Obj("GameManager")->GetComponent<LevelController>();
    ASSERT_NE(c, nullptr);
    std::vector<const engine::AudioClip*> clips = {c->mediumFartAudio, c->hugeFartAudio, c->dangerWhenSomeoneSeeYou,
                                                   c->levelCompleteAudioClip, c->ultraFartAudioClip,
                                                   c->hundredPerCentFartAudioClip, c->gameOverAudioClip};
    for (const Onlooker& who : c->onlookers) clips.insert(clips.end(), who.clips.begin(), who.clips.end());
    for (const engine::AudioClip* clip : clips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(sound.ChunkOf(clip), nullptr) << clip->name << " is not made ahead";
    }
    for (const char* also : {"fart_medium_tail", "fart_huge_tail", "danger_sting_2", "danger_sting_3"})
        EXPECT_NE(sound.ChunkNamed(also), nullptr) << also;
    // Whatever plays now, nothing is made on the spot.
    const int before = sound.MadeOnDemand();
    s.Frames(40);
    s.Finger(SDL_FINGERDOWN, 1, s.CentreOf("PushBtn"));
    s.Frames(200);
    s.Finger(SDL_FINGERUP, 1, s.CentreOf("PushBtn"));
    s.Frames(60);
    EXPECT_EQ(sound.MadeOnDemand(), before);
}

// ---- The phone's life cycle ----------------------------------------------------------------

// What a copy of the settings' database file alone holds (a backup takes the file, not the log).
int CopiedSetting(const TempDir& dir, const std::string& key) {
    // copy_file fails when the target exists, so an earlier copy is removed first. The default of
    // -1 marks a key that the file does not hold, and the tests store only other values.
    fs::remove(dir.File("copy.db"));
    fs::copy_file(dir.File("prefs.db"), dir.File("copy.db"));
    return engine::SettingsStore::Open(dir.File("copy.db"))->GetInt(key, -1);
}

TEST(LifeCycle, TheBackgroundPausesSilencesStopsDrawingAndLeavesTheSettingsInTheFileAlone) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(2);
    if (!HasOperation("PauseGame")) GTEST_SKIP() << "the level has no PauseGame yet";
    engine::PlayerPrefs::SetInt("ProbeKey", 7);
    EXPECT_EQ(CopiedSetting(dir, "ProbeKey"), -1);  // still in the log only
    s.AppEvent(SDL_APP_WILLENTERBACKGROUND);
    s.Frames(2);
    EXPECT_EQ(s.game.engine().timeScale, 0);
    EXPECT_TRUE(s.game.InBackground());
    EXPECT_TRUE(s.game.sound().Suspended());
    EXPECT_FALSE(s.game.DrewLastFrame());
    // By now the log must have been written back into the database file. The same call gave -1
    // above, so the change can only come from going to the background. The session is still open
    // here, which shows that it does not wait for closing.
    EXPECT_EQ(CopiedSetting(dir, "ProbeKey"), 7);
    // Back: drawn at once, heard again, and the level waits for the player.
    s.AppEvent(SDL_APP_DIDENTERFOREGROUND);
    s.Frames(1);
    EXPECT_TRUE(s.game.DrewLastFrame());
    EXPECT_FALSE(s.game.sound().Suspended());
    // Another second passes to show that coming back does not lift the pause later on either.
    s.Frames(60);
    EXPECT_EQ(s.game.engine().timeScale, 0);
}

// The channels the mixer itself is sounding: playing and not paused.
int Audible() {
    int n = 0;
    // Mix_AllocateChannels(-1) returns the number of channels without changing it. Mix_Playing
    // also counts a paused channel as playing, so the pause has to be asked for separately.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c) n += Mix_Playing(c) && !Mix_Paused(c);
    return n;
}

TEST(LifeCycle, TheSoundStopsInTheBackgroundAndWhatTheGamePausedStaysPaused) {
    TempDir dir;
    Session s(Session::At(0, dir.File("prefs.db")), 480, 270, RegisterSpeakerScene);
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(1);
    ASSERT_TRUE(s.game.sound().Available());
    // SDL_mixer stores a pause as its tick count: a pause at tick 0 would read as none.
    while (SDL_GetTicks() < 2) SDL_Delay(1);
    auto* source = s.Obj("Speaker")->GetComponent<engine::AudioSource>();
    source->loop = true;
    source->Play();
    source->PlayOneShot(engine::AudioClip::Get("probe_minute", 60));  // outlasts any stall of the machine
    s.Frames(1);
    ASSERT_EQ(Audible(), 2);
    // The first pass goes to the background with two sounds running and expects both back. In the
    // second the game has paused the source before, and the return must not wake it: resuming
    // every channel of the mixer alike would fail here.
    for (bool pausedByTheGame : {false, true}) {
        SCOPED_TRACE(pausedByTheGame ? "paused by the game" : "playing");
        if (pausedByTheGame) source->Pause();
        s.Frames(1);
        s.AppEvent(SDL_APP_WILLENTERBACKGROUND);
        s.Frames(2);
        EXPECT_EQ(Audible(), 0);
        s.AppEvent(SDL_APP_DIDENTERFOREGROUND);
        s.Frames(2);
        EXPECT_EQ(Audible(), pausedByTheGame ? 0 : 2);
    }
}

TEST(LifeCycle, LowMemoryLetsGoOfThePicturesNotOnScreenOnly) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(5);
    engine::GameObject* push = s.Obj("PushBtn");
    ASSERT_NE(push, nullptr);
    // Hiding the button leaves its picture loaded but no longer on screen, so there is surely
    // something to let go of. The bytes are read after the frame without it, so that the drop can
    // only come from the low-memory event.
    push->SetActive(false);
    s.Frames(1);
    const long long bytes = s.game.renderer().PictureBytes();
    s.AppEvent(SDL_APP_LOWMEMORY);
    s.Frames(1);
    EXPECT_LT(s.game.renderer().PictureBytes(), bytes);
    // What is on screen stayed: the next frames make nothing again.
    const long long made = s.game.renderer().PicturesMade();
    // If a picture still in use had been released, these frames would have to make it again and
    // the count would rise.
    s.Frames(3);
    EXPECT_EQ(s.game.renderer().PicturesMade(), made);
    const auto said = std::find_if(s.log.lines.begin(), s.log.lines.end(),
                                   [](const auto& line) { return line.text.starts_with("Short of memory: let go of "); });
    EXPECT_NE(said, s.log.lines.end());
}

TEST(LifeCycle, AndroidsBackComesToALevelAndIsTheSystemsInTheMenu) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(1);
    // The fallback is the opposite of what is expected, here and in the menu's check below. A hint
    // that was never set would return the fallback and fail the test, so only a value that was
    // really set can pass.
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, SDL_FALSE));
    s.game.engine().LoadScene(0);
    s.Frames(2);
    EXPECT_EQ(s.game.engine().ActiveScene()->buildIndex, 0);
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, SDL_TRUE));
}

TEST(LifeCycle, ALostRenderDeviceHasEveryPictureMadeAfreshAndTheFrameDrawnAgain) {
    TempDir dir;
    Session s(Session::At(1, dir.File("prefs.db")));
    ASSERT_EQ(s.status, 0) << s.error;
    s.Frames(5);
    const sdl::Renderer& renderer = s.game.renderer();
    // A picture can come back in two ways, made again or read back, so the two counts are added
    // and either way satisfies the test.
    const long long made = renderer.PicturesMade() + renderer.PicturesReadBack();
    s.AppEvent(SDL_RENDER_DEVICE_RESET);
    s.Frames(1);
    EXPECT_TRUE(s.game.DrewLastFrame());
    EXPECT_GT(renderer.PicturesMade() + renderer.PicturesReadBack(), made);
}

TEST(LifeCycle, TerminatingEndsTheSessionWithTheStoresWhole) {
    TempDir dir;
    {
        Session s(Session::At(1, dir.File("prefs.db")));
        ASSERT_EQ(s.status, 0) << s.error;
        s.Frames(2);
        engine::PlayerPrefs::SetInt("ProbeKey", 9);
        // The time is noted before the event and compared exactly afterwards: the frame that
        // handles the termination must not step the game at all.
        const double before = s.game.engine().unscaledTime;
        s.AppEvent(SDL_APP_TERMINATING);
        s.Frames(1);
        EXPECT_TRUE(s.game.QuitRequested());
        EXPECT_EQ(s.game.engine().unscaledTime, before);  // no more play
        // This is checked while the session is still open. The system may end the process soon
        // after this event, so the settings must reach the file in the same frame and not wait for
        // the destructor.
        EXPECT_EQ(CopiedSetting(dir, "ProbeKey"), 9);
    }
    // Closed cleanly: no log left beside the file.
    EXPECT_FALSE(fs::exists(dir.File("prefs.db-wal")));
}

TEST(SdlFrontEnd, MuteIsKeptAcrossARestart) {
    TempDir dir;
    const std::string prefs = dir.File("prefs.db");
    {
        // The block closes the first session completely, so the second one below can know of the
        // mute only from the settings file.
        Session s(Session::At(1, prefs));
        ASSERT_EQ(s.status, 0) << s.error;
        s.Frames(2);
        EXPECT_FALSE(sdl::SoundOutput::Muted());
        s.Key(SDL_KEYDOWN, SDLK_m);
        s.Frames(1);
        EXPECT_TRUE(sdl::SoundOutput::Muted());
    }
    Session again(Session::At(1, prefs));
    ASSERT_EQ(again.status, 0) << again.error;
    again.Frames(2);
    EXPECT_TRUE(sdl::SoundOutput::Muted());
    // The level's background loop is playing, silently.
    auto* background = again.Obj("Background")->GetComponent<engine::AudioSource>();
    const int channel = again.game.sound().ClipChannelOf(*background);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    again.Key(SDL_KEYDOWN, SDLK_m);
    again.Frames(1);
    EXPECT_FALSE(sdl::SoundOutput::Muted());
    // The same channel goes back to full volume. The loop was running silently all along, so
    // unmuting does not have to start it again.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

// ---- Scripts and the program ---------------------------------------------------------------

TEST(SdlFrontEnd, PlaysASimulateScriptInTheWindow) {
    TempDir dir;
    const std::string script = dir.File("push.txt");
    std::ofstream(script) << "# push for half a second\n1.5 down PushBtn\n2.0 up PushBtn\n2.1 end\n";
    WindowOptions options = Session::At(1, dir.File("prefs.db"));
    options.scriptPath = script;
    {
        Session s(options);
        ASSERT_EQ(s.status, 0) << s.error;
        s.RunUntil(1.6);
        EXPECT_TRUE(s.Level().playerFarting);
        while (!s.game.QuitRequested() && s.game.engine().unscaledTime < 3) s.Frames(1);
        EXPECT_TRUE(s.game.QuitRequested());
        EXPECT_EQ(s.game.ExitStatus(), 0);
        EXPECT_FALSE(s.Level().playerFarting);
    }
    {
        std::ofstream(script) << "1 down NoSuchButton\n";
        Session bad(options);
        ASSERT_EQ(bad.status, 0) << bad.error;
        bad.RunUntil(1.1);
        EXPECT_TRUE(bad.game.QuitRequested());
        EXPECT_EQ(bad.game.ExitStatus(), 2);
        EXPECT_TRUE(bad.log.Contains("script line 1: no control named \"NoSuchButton\" in scene Level1 (neither an "
                                     "object nor a field of its controller or menu)"));
    }
    std::ofstream(script) << "soon down PushBtn\n";
    Session unreadable(options);
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.error.find("script line 1"), std::string::npos) << unreadable.error;
}

TEST(SdlFrontEnd, TheGameStartsDrawsTenFramesAndExitsWithoutASoundDevice) {
    TempDir dir;
    // The test run can name the program in SP_SNEAKYPUFF; otherwise the one in the build directory
    // is used.
    const char* fromCtest = std::getenv("SP_SNEAKYPUFF");
    const std::string program = fromCtest ? fromCtest : std::string(SP_BINARY_DIR) + "/sneakypuff";
    const std::string err = dir.File("stderr.txt");
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=no-such-driver '" +
                                program + "' play --scene 3 --frames 10 --prefs '" + dir.File("prefs.db") + "' 2>'" +
                                err + "'";
    const int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    size_t lines = 0;
    // Counts how often the message occurs. Ten frames run without a device, and a message repeated
    // on each frame would be counted ten times instead of once. The step of one in the loop moves
    // past the match just found.
    for (size_t at = 0; (at = text.str().find("No sound device", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1u) << text.str();
    // Quitting leaves the sound device to the process's end, never the stores: the level's
    // start wrote its number.
    EXPECT_EQ(engine::SettingsStore::Open(dir.File("prefs.db"))->GetInt("LastPlayedLevel"), 3);
}

} // namespace

namespace {

TEST(SdlFrontEnd, AProgramWithoutItsPicturesSaysSoAndPlaysOnPlaceholders) {
    TempDir dir;
    const char* fromCtest = std::getenv("SP_SNEAKYPUFF");
    const fs::path program = fromCtest ? fromCtest : fs::path(SP_BINARY_DIR) / "sneakypuff";
    // A copy far from the repository, started where there is no assets folder either.
    const fs::path copy = dir.path / "sneakypuff";
    fs::copy_file(program, copy);
    const std::string err = dir.File("stderr.txt");
    // The working directory is the temporary one, so looking for assets beside the program or in
    // the current directory finds none. The relative prefs.db lands there too and goes with the
    // directory.
    const std::string command = "cd '" + dir.path.string() +
                                "' && SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy "
                                "./sneakypuff play --scene 1 --frames 3 --prefs prefs.db 2>'" + err + "'";
    const int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    EXPECT_NE(text.str().find("No pictures: there is no assets folder"), std::string::npos) << text.str();
    // The lettering ships with the pictures: no font of the machine stands in for it.
    EXPECT_NE(text.str().find("Cannot open the font fonts/"), std::string::npos) << text.str();
}

} // namespace

namespace {

// What `play` says on the terminal: `environment` before the program, its stderr back.
struct Started {
    int status = -1;
    std::string err;
};
// The environment text comes first in the command, so it can hold plain assignments or an `env -u`
// that removes variables. Standard output is dropped and only stderr is read back. A program that
// did not exit by itself, such as one ended by a signal, gives -1, which no expected status
// matches.
Started Play(const TempDir& dir, const std::string& environment, const std::string& args) {
    const char* fromCtest = std::getenv("SP_SNEAKYPUFF");
    const std::string program = fromCtest ? fromCtest : std::string(SP_BINARY_DIR) + "/sneakypuff";
    const std::string err = dir.File("stderr.txt");
    const std::string command = environment + " '" + program + "' play " + args + " 2>'" + err + "' >/dev/null";
    const int rc = std::system(command.c_str());
    Started started;
    started.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    started.err = text.str();
    return started;
}

TEST(SdlFrontEnd, WithoutADisplayPlaySaysSoInOneLineAndMakesNoStore) {
    TempDir dir;
    // The store is placed in a folder that does not exist yet. The last check can then tell
    // whether anything at all was created, even an empty folder.
    const fs::path prefs = dir.path / "mine" / "settings.db";
    // The variables are removed from the child's environment because the tests before this one set
    // SDL_VIDEODRIVER in this process, and the child would inherit it and find the offscreen
    // driver.
    const Started run = Play(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER",
                             "--prefs '" + prefs.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "sneakypuff play: no display to open the window on (to run without one, set "
                       "SDL_VIDEODRIVER=offscreen)\n");
    EXPECT_FALSE(fs::exists(prefs.parent_path())) << "nothing is written before the display is known";
}

TEST(SdlFrontEnd, ANormalStartKeepsTheSoundLibrarysProbingOffTheTerminal) {
    TempDir dir;
    // The machine's own sound driver: on one without a sound card ALSA's probe fails loudly.
    const Started run = Play(dir, "env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0",
                             "--scene 1 --frames 30 --prefs '" + dir.File("prefs.db") + "'");
    // The start must succeed whether or not the machine has a sound card; the two checks that
    // follow are about what reached the terminal on the way.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
}

} // namespace
