// The window session and the real-time loop around it. A frame: events are turned into input,
// due script lines are queued, the engine steps (and draws from its render hook, step 7 of
// its frame), the sound follows the engine's sources, and the picture is presented.
#include "platform/sdl/window_app.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/audio.h"
#include "platform/record/play_recorder.h"
#include "platform/record/reported_plays.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/online_session.h"
#include "platform/sdl/threaded_http.h"
#include "platform/sdl/display.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/frame_bench.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/input.h"
#include "platform/sdl/quiet_alsa.h"
#include "platform/sdl/real_time_loop.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/script_player.h"
#include "platform/sdl/soak.h"
#if defined(__ANDROID__)
#include <optional>

#include "platform/android/jni_bridge.h"  // and the JNI's types with it
#include "platform/android/logcat_sink.h"
#include "services/vibrations.h"
#endif

namespace sdl {
namespace {
// Android's vibrator, over the bridge; a desktop has none.
Vibrator* PhonesVibrator() {
#if defined(__ANDROID__)
    return &Vibrations::OnAndroid();
#else
    return nullptr;
#endif
}
} // namespace

namespace {

constexpr double kFramePeriod = sdl::FramePacer::kPeriod;

// The sound output left open at the process's end (see ~GameWindow), kept reachable so that a
// leak checker does not report what was left on purpose.
SoundOutput* soundLeftToTheProcessEnd = nullptr;

// Taken while the program starts up, before main: the reference for "time to the first frame"
// where the process's own start cannot be read.
const auto kStartedAt = std::chrono::steady_clock::now();

// The largest 16:9 window that fits well on the screen.
void PickWindowSize(bool headless, int& w, int& h) {
    if (headless) {
        w = kCanvasWidth;
        h = kCanvasHeight;
        return;
    }
    w = 1280;
    h = 720;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const int maxW = usable.w * 85 / 100, maxH = usable.h * 85 / 100;
        w = std::min(maxW, maxH * 16 / 9);
        h = w * 9 / 16;
        w = std::max(w, 640);
        h = std::max(h, 360);
    }
}

} // namespace

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
    engine::FrontEndOffer().toggleFullScreen = nullptr;
    screenCanvas = {};  // the next window, or a renderer without one, starts from the scenes' canvas
    view::screenSafeArea = {};
    recorder_.reset();  // it listens to the engine and the input
    // The engine goes first (its scene may write settings as it unloads), then what drew it.
    if (engine_) {
        engine_->onRender = nullptr;
        engine_->onSceneStarted = nullptr;
    }
    input_.reset();
    engine_.reset();
    store.reset();
    // Closing the sound device is most of the time quitting took (50-130 ms after the last
    // frame): SDL waits for the audio thread's current buffer, and its ALSA driver sleeps two
    // more buffers before closing. Silenced already, it is left to the process's end.
    if (leavingProcess) {
        soundLeftToTheProcessEnd = sound_.release();
    } else {
        sound_.reset();
    }
    renderer_.reset();
    if (canvasTarget) SDL_DestroyTexture(canvasTarget);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted) TTF_Quit();
    if (imgStarted) IMG_Quit();
    if (sdlStarted && !leavingProcess) SDL_Quit();  // SDL_Quit would close the sound device
}

void GameWindow::LeaveForExit() {
    if (window_) SDL_HideWindow(window_);
    // A paused device plays silence without calling the mixer again. The mixer keeps its
    // device's id to itself; ids are small and start at 2.
    for (SDL_AudioDeviceID id = 2; id < 32; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) SDL_PauseAudioDevice(id, 1);
    leavingProcess = true;
}

int GameWindow::Open(const WindowOptions& options, const RegisterScenesFn& registerScenes, std::string& error,
                     int width, int height) {
    if (engine::Engine::Exists()) {
        error = "an engine is already running in this process";
        return 1;
    }
    if (!options.scriptPath.empty()) {
        std::ifstream file(options.scriptPath);
        if (!file) {
            error = "cannot open the script " + options.scriptPath;
            return 2;
        }
        auto player = ScriptPlayer::Read(file, error);
        if (!player) return 2;
        script = std::make_unique<ScriptPlayer>(std::move(*player));
    }

    // A display before anything touches the disk: without one, no store is made.
    bool headless = false;
    if (!StartVideo(error, headless)) return 1;
    sdlStarted = true;

    // The engine and its scenes next: a bad scene is reported before any window opens.
    // The settings store outlives the engine.
    std::string prefs = options.prefsPath.empty() ? PlayerSettingsPath() : options.prefsPath;
    if (prefs.empty()) {
        engine::Log::Error("No folder for the settings: they last until the game closes");
        store = engine::SettingsStore::InMemory();
    } else {
        store = engine::SettingsStore::Open(prefs);
    }
    engine_ = std::make_unique<engine::Engine>();
    engine_->settings = store.get();
    const bool fixedStep = !options.screenshotPath.empty() || options.frames > 0 || options.benchFrames > 0;
    uint64_t seed = options.seed;
    if (seed == 0)
        seed = fixedStep ? 1 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random::Seed(seed);
    if (registerScenes) registerScenes(*engine_);
    if (options.scene < 0 || options.scene >= engine_->SceneCount() || engine_->SceneName(options.scene).empty()) {
        error = "--scene " + std::to_string(options.scene) + ": no scene with that build index";
        return 2;
    }

    if (TTF_Init() != 0) {
        error = std::string("cannot start the font system: ") + TTF_GetError();
        return 1;
    }
    ttfStarted = true;
    IMG_Init(IMG_INIT_PNG);
    imgStarted = true;

    if (width <= 0 || height <= 0) PickWindowSize(headless, width, height);
    window_ = SDL_CreateWindow("Sneaky Puff", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return 1;
    }
    sdlRenderer_ = CreateWindowRenderer(window_, headless);
    if (!sdlRenderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    // The software renderer's vsync flag does nothing: only a real one paces the loop.
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE) &&
            std::string(info.name ? info.name : "") != "software";
    FollowWindowShape();

    // Pictures made once are kept beside the settings, for the next start.
    Renderer::Options look;
    if (store && store->Persistent()) look.pictureCacheDir = engine::BesideSettings(store->Path(), "pictures");
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, look);
    sound_ = std::make_unique<SoundOutput>();

    input_ = std::make_unique<InputRouter>(*engine_, walk_.Targets(), [this] { ToggleFullscreen(); });
    // The menu's and the pause panel's full-screen button, where the front end can.
    engine::FrontEndOffer().toggleFullScreen =
        options.fullScreenButton ? std::function<void()>([this] { ToggleFullscreen(); }) : std::function<void()>();
    engine_->onRender = [this] { RenderFrame(); };
    engine_->onSceneStarted = [this](const engine::Scene& scene) {
        renderer_->SceneChanged();
        walk_.SceneChanged();
        sound_->SceneChanged();
        if (const auto& clips = engine::GameFrontEnd().sceneClips) sound_->Expect(clips(scene));
        ++sceneGeneration;
        forceRedraw = true;
        // Android's Back comes to a level as a key, which pauses it; in the menu the system
        // keeps it, and it leaves the game as players expect. (Other systems ignore the hint.)
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, input_->BackPauses() ? "1" : "0");
        if (onSceneStarted) onSceneStarted(scene);
    };
    if (options.recordPlays) {
        // Each level play's seed from a stream of the session's own, apart from the game's.
        recorder_ = std::make_unique<PlayRecorder>(*engine_, input_->Pointers(), [state = seed]() mutable {
            uint64_t z = (state += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        });
    }
    if (options.scene >= 1 && options.leaveMenuBehind) options.leaveMenuBehind(*engine_);
    engine_->LoadScene(options.scene);
    return 0;
}

void GameWindow::SetSafeArea(float left, float right, float top, float bottom) {
    safeInsets = {left, right, top, bottom, true};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    view::screenSafeArea = view::SafeAreaOnCanvas(left, right, top, bottom, w, h, screenCanvas);
}

void GameWindow::FollowWindowShape() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const CanvasShape shape = CanvasFor(w, h);
    // The insets are the window's: on a canvas of another size they reach another way in.
    if (safeInsets.known)
        view::screenSafeArea = view::SafeAreaOnCanvas(safeInsets.left, safeInsets.right, safeInsets.top, safeInsets.bottom,
                                                w, h, shape);
    if (shape == screenCanvas && canvasShapeSet) return;
    canvasShapeSet = true;
    screenCanvas = shape;
    SDL_RenderSetLogicalSize(sdlRenderer_, shape.width, shape.height);
    if (canvasTarget) SDL_DestroyTexture(canvasTarget);
    canvasTarget = nullptr;
}

void GameWindow::ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    forceRedraw = true;
    // A window manager takes a moment to carry the change out: look again once it has had it.
    modeCheckAt = engine_->frameCount + kModeSettleFrames;
}

// After a change of mode, the window's size is the one it really has. Without a window manager
// the change never happens while SDL reports the desktop's size, so the game would draw for a
// window it is not in: SDL is told the real size (and the window stays as it is).
void GameWindow::TakeTheSizeTheWindowHas() {
    int w = 0, h = 0, onScreenW = 0, onScreenH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!WindowSizeOnScreen(window_, onScreenW, onScreenH) || (onScreenW == w && onScreenH == h)) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        engine::Log::Info("Fullscreen did not happen (no window manager?): the window stays " +
                          std::to_string(onScreenW) + " x " + std::to_string(onScreenH));
        SDL_SetWindowFullscreen(window_, 0);
    }
    SDL_SetWindowSize(window_, onScreenW, onScreenH);
    FollowWindowShape();
    forceRedraw = true;
}

void GameWindow::Frame(double dt) {
    // A recorded play steps whole grains of time, as few kinds of frame as the display allows.
    if (recorder_) dt = recorder_->StepFor(dt);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit = true;
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized = false;
                forceRedraw = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                FollowWindowShape();
                forceRedraw = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                forceRedraw = true;
                break;
            default:
                break;
            }
        }
        input_->Handle(event);  // going to the background pauses a level
        LifeCycle(event);
    }
    if (terminating) return;  // the system is ending the app: no more play
    if (modeCheckAt != 0 && engine_->frameCount >= modeCheckAt) {
        modeCheckAt = 0;
        TakeTheSizeTheWindowHas();
    }
    if (script) {
        std::string error;
        if (!script->QueueDue(*engine_, input_->Pointers(), engine_->sessionTime + dt, std::cout, error)) {
            engine::Log::Error(error);
            status = 2;
            quit = true;
            return;
        }
    }
    drew = false;
    if (recorder_) recorder_->BeforeStep(dt);
    engine_->Step(dt);
    if (script) {
        if (!script->CallFailure().empty()) {
            engine::Log::Error(script->CallFailure());
            status = 2;
            quit = true;
        }
        if (script->Ended()) quit = true;
    }
    if (drew) {
        SDL_RenderPresent(sdlRenderer_);
        if (presented++ == 0) {
            // From the process's start, loading its libraries included: what a player waits.
            firstFrameAt = MonotonicSeconds();
            firstFrameMs = MsSinceProcessStart();
            if (firstFrameMs < 0)
                firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStartedAt).count();
            if (onFirstPresent) onFirstPresent();
        }
    }
    if (soundEnabled && !soundTried && presented > 0) {
        soundTried = true;
        QuietAlsa();
        sound_->Open();
    }
    sound_->Sync(*engine_);
}

void GameWindow::LifeCycle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
        // The system may end a background app without a word: nothing may wait in memory.
        background = true;
        sound_->Suspend();
        StoresToDisk();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        // A level was paused on the way out and waits for the player's own resume.
        background = false;
        sound_->Unsuspend();
        forceRedraw = true;
        break;
    case SDL_APP_LOWMEMORY: {
        const long long freed = renderer_->DropPicturesOffScreen();
        engine::Log::Info("Short of memory: let go of " + std::to_string(freed >> 10) + " KiB of pictures not on screen");
        break;
    }
    case SDL_RENDER_DEVICE_RESET:
        renderer_->DeviceReset();
        if (canvasTarget) SDL_DestroyTexture(canvasTarget);
        canvasTarget = nullptr;
        forceRedraw = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
        forceRedraw = true;
        break;
    case SDL_APP_TERMINATING:
        // The stores close when the session ends, right after this frame; their files are
        // made whole first in case the system does not wait that long.
        terminating = true;
        quit = true;
        StoresToDisk();
        break;
    default:
        break;
    }
}

void GameWindow::StoresToDisk() {
    if (store) store->Checkpoint();
    if (onStoresToDisk) onStoresToDisk();
}

void GameWindow::RenderFrame() {
    const bool capture = !capturePath.empty();
    renderer_->SetDrawnAtCanvasSize(capture);
    view::PictureShelf& pictures = renderer_->StartFrame(
        engine_->deltaTime, engine_->unscaledDeltaTime, [this](const engine::GameObject* o) { return input_->IsPressed(o); });
    if (renderer_->ScaleChanged()) walk_.ScreenChanged();
    renderer_->Record(walk_.Build(*engine_, pictures));
    if (drawTrace) renderer_->WriteTrace(*drawTrace, walk_);
    if (!capture && (minimized || background || (renderer_->Unchanged() && !forceRedraw && !alwaysDraw))) return;
    if (capture) {
        if (!SaveCanvas(capturePath)) captureFailed = true;
        if (!textBoxesPath.empty()) {
            std::ofstream boxes(textBoxesPath);
            renderer_->WriteTextBoxes(boxes);
            if (!boxes) engine::Log::Error("Cannot write " + textBoxesPath);
        }
        capturePath.clear();
    } else {
        renderer_->Draw();
    }
    forceRedraw = false;
    drew = true;
}

void GameWindow::SetDrawTrace(std::ostream* out) {
    drawTrace = out;
    if (renderer_) renderer_->SetRecordLayout(out != nullptr);
}

bool GameWindow::SaveCanvas(const std::string& path) {
    // Drawn at the canvas's own size into a texture, so the file never depends on the window.
    if (!canvasTarget) {
        canvasTarget = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                         screenCanvas.width, screenCanvas.height);
        if (!canvasTarget) {
            engine::Log::Error(std::string("Cannot make the screenshot canvas: ") + SDL_GetError());
            renderer_->Draw();
            return false;
        }
    }
    SDL_SetRenderTarget(sdlRenderer_, canvasTarget);
    renderer_->Draw();
    bool ok = false;
    if (SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, screenCanvas.width, screenCanvas.height, 32, SDL_PIXELFORMAT_RGB888)) {
        if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) == 0)
            ok = IMG_SavePNG(shot, path.c_str()) == 0;
        if (!ok) engine::Log::Error("Cannot write the screenshot " + path + ": " + SDL_GetError());
        SDL_FreeSurface(shot);
    }
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, canvasTarget, nullptr, nullptr);
    return ok;
}

namespace {

struct Figures {
    double median = 0, p99 = 0;
};
Figures Summarise(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    const size_t p = std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.99));
    return {ms[ms.size() / 2], ms[p]};
}

// Times `frames` frames of the scene, then replays their very draw calls from the textures they
// made, with nothing else, in a bare clear-draw-present loop: the difference is what the
// engine, the scene walk and the drawing code cost above the pixels themselves.
int Bench(GameWindow& game, int frames) {
    game.SetAlwaysDraw(true);
    game.renderer().SetKeepTextures(true);
    const int generation = game.SceneGeneration();
    // Said at once, so that a program timing this one from its start sees the moment.
    game.onFirstPresent = [&game] {
        // The monotonic clock's reading lets a program that launched this one time it exactly.
        std::printf("first frame presented %.1f ms after the process started (monotonic %.6f s)\n", game.FirstFrameMs(),
                    game.FirstFrameAt());
        std::fflush(stdout);
    };
    std::vector<double> frameMs;
    std::vector<DrawList> lists;
    lists.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames && !game.QuitRequested(); ++i) {
        const double t0 = ThreadSeconds();
        game.Frame(kFramePeriod);
        const double t1 = ThreadSeconds();
        if (game.SceneGeneration() != generation) break;  // its textures are gone: stop here
        frameMs.push_back((t1 - t0) * 1000);
        lists.push_back(game.renderer().List());
    }
    std::vector<double> bareMs;
    SDL_Renderer* r = game.sdlRenderer();
    for (const DrawList& list : lists) {
        const double t0 = ThreadSeconds();
        list.Execute(r);
        SDL_RenderPresent(r);
        bareMs.push_back((ThreadSeconds() - t0) * 1000);
    }
    const Figures a = Summarise(frameMs), b = Summarise(bareMs);
    const double copiesMs = lists.empty() ? 0 : BareCopiesMs(r, game.window(), lists.back(), static_cast<int>(lists.size()));
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    engine::Scene* scene = game.engine().ActiveScene();
    size_t commands = 0;
    for (const auto& l : lists) commands += l.size();
    std::printf("bench: scene %d \"%s\", %zu frames at %dx%d, %s renderer, %.0f draw calls a frame\n",
                scene ? scene->buildIndex : -1, scene ? scene->name.c_str() : "", frameMs.size(), w, h,
                info.name ? info.name : "?", lists.empty() ? 0.0 : static_cast<double>(commands) / lists.size());
    std::printf("frame CPU:  median %.3f ms  p99 %.3f ms\n", a.median, a.p99);
    std::printf("bare loop:  median %.3f ms  p99 %.3f ms  (same draw calls, textures already made)\n", b.median, b.p99);
    std::printf("bare copies: median %.3f ms  (the last frame's pictures at their sizes on screen, window's format)\n",
                copiesMs);
    std::printf("ratio:      %.2f (median)\n", b.median > 0 ? a.median / b.median : 0.0);
    std::fflush(stdout);
    return 0;
}

} // namespace
} // namespace sdl

int RunWindow(const WindowOptions& options, const RegisterScenesFn& registerScenes) {
    using namespace sdl;
#if defined(__GLIBC__)
    // Pictures are big blocks, made and freed as scenes change and the camera zooms. glibc's
    // rising threshold would soon move them from mappings of their own (returned when freed)
    // into the heap, which keeps what is freed: about 15 MB more at the peak. The raster
    // workers share two arenas instead of one each. (Its cost, page faults on a fresh mapping
    // for each scaled copy's temporary surface, went with the scaled copies: with pictures made
    // at the window's scale a frame costs the same either way, and the soak's peak is 57.7 MiB
    // with it against 65.8 without.)
    mallopt(M_MMAP_THRESHOLD, kPicturesMappedFromBytes);
    mallopt(M_ARENA_MAX, 2);
#endif
#if defined(__ANDROID__)
    android::LogcatSink log;
#else
    engine::StderrLogSink log;
#endif
    engine::Log::Attach(&log);
#if defined(__ANDROID__)
    // The vibrator and the haptic feedback reach Java through this thread's JNI environment,
    // set up by SDL's activity for the game's thread. Without it the game plays on, unvibrating.
    std::optional<android::JniAndroidBridge> bridge;
    try {
        bridge.emplace(static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()));
    } catch (const engine::AndroidException& e) {
        engine::Log::Error(std::string("Android: no bridge to Java: ") + e.what());
    }
    std::optional<engine::ScopedAndroidBridge> installedBridge;
    if (bridge) installedBridge.emplace(*bridge);
#endif
    int status = 0;
    // Whether there is a display at all, before the stores are made or opened.
    std::string videoError;
    if (bool headless = false; !StartVideo(videoError, headless)) {
        std::cerr << "sneakypuff play: " << videoError << '\n';
        engine::Log::Detach(&log);
        SDL_Quit();
        return 1;
    }
    {
        // The player's own clients, for the whole session; they outlive the engine. The local
        // leaderboards sit beside the settings store.
        using Ads = local::HouseAdvertising::Outcome;
        const std::string prefs = options.prefsPath.empty() ? PlayerSettingsPath() : options.prefsPath;
        const bool soaking = options.soakSeconds > 0;
        DesktopServices services(local::LeaderboardPathBeside(prefs),
                                 options.ads == "fail-load"   ? Ads::FailLoad
                                 : options.ads == "fail-open" ? Ads::FailOpen
                                                              : Ads::Ok,
                                 !soaking, nullptr, PhonesVibrator());
        std::ofstream drawTrace;  // outlives the window that writes it
        sdl::GameWindow game;
        // Every reported score with its play's record, for whoever replays them.
        std::ofstream playsFile;
        std::optional<ReportedPlays> reportedPlays;
        std::optional<ScopedPlatformServices> reportingPlays;
        if (!options.playsPath.empty()) {
            playsFile.open(options.playsPath, std::ios::app);
            if (!playsFile) {
                std::cerr << "sneakypuff play: cannot write " << options.playsPath << '\n';
                engine::Log::Detach(&log);
                SDL_Quit();
                return 1;
            }
            reportedPlays.emplace(PlatformServices::GameServices(), playsFile, [&game] { return game.recorder(); });
            PlatformServices layered = PlatformServices::Installed();
            layered.gameServices = &*reportedPlays;
            reportingPlays.emplace(layered);
        }
        // The leaderboard service, when there is one: it is the game services from here on.
        std::unique_ptr<OnlineSession> online;
        ThreadedHttp* onlineHttp = nullptr;
        if (!options.onlineUrl.empty()) {
            if (auto problem = ThreadedHttp::AddressProblem(options.onlineUrl)) {
                std::cerr << "sneakypuff play: --online: " << *problem << '\n';
                engine::Log::Detach(&log);
                SDL_Quit();
                return 2;
            }
            std::string service = options.onlineUrl;
            while (service.ends_with("/")) service.pop_back();
            auto http = std::make_unique<ThreadedHttp>(service);
            onlineHttp = http.get();
            online = std::make_unique<OnlineSession>(service, prefs, std::move(http), [&game] { return game.recorder(); });
            game.onStoresToDisk = [&services, &online] {
                services.Checkpoint();
                online->Checkpoint();
            };
        }
        game.onStoresToDisk = [&services] { services.Checkpoint(); };
        std::unique_ptr<SoakPlayer> soak;
        if (soaking) {
            soak = std::make_unique<SoakPlayer>(game, options.seed == 0 ? 1 : options.seed, options.soakSeconds);
            game.onSceneStarted = [&soak](const engine::Scene& scene) {
                soak->SceneStarted(scene.name, scene.buildIndex, engine::Engine::Current().timeScale);
            };
        }
        std::string error;
        status = game.Open(options, registerScenes, error, options.windowWidth, options.windowHeight);
        if (status != 0) {
            std::cerr << "sneakypuff play: " << error << '\n';
        } else if (!options.drawTracePath.empty() && !(drawTrace = std::ofstream(options.drawTracePath))) {
            std::cerr << "sneakypuff play: cannot write " << options.drawTracePath << '\n';
            status = 1;
        } else if (options.benchFrames > 0) {
            status = Bench(game, options.benchFrames);
        } else {
            const bool fixedStep = !options.screenshotPath.empty() || options.frames > 0;
            const int frames = options.frames > 0 ? options.frames : (options.screenshotPath.empty() ? 0 : 1);
            const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
            if (drawTrace.is_open()) game.SetDrawTrace(&drawTrace);
            RealTimeLoop loop(game);
            FramePacer pacer;
            for (int frame = 1; !game.QuitRequested(); ++frame) {
                if (frames > 0 && frame == frames && !options.screenshotPath.empty())
                    game.CaptureNextFrame(options.screenshotPath, options.textBoxesPath);
                if (soak) soak->BeforeFrame();
                if (fixedStep)
                    game.Frame(kFramePeriod);
                else
                    loop.Frame(static_cast<double>(SDL_GetPerformanceCounter()) * tick);
                if (onlineHttp) onlineHttp->Poll();
                if (soak) {
                    soak->AfterFrame();
                    if (soak->Done()) break;
                }
                if (frames > 0 && frame >= frames) break;
                if (fixedStep) continue;
                // Pace to 60 frames a second unless the display's vsync already does; a
                // minimised window wakes ten times a second, enough to notice it coming back.
                if (game.Minimized()) {
                    SDL_Delay(100);
                    pacer.Reset();
                    continue;
                }
                if (game.VSync()) continue;
                const double wait = pacer.WaitAfterFrame(static_cast<double>(SDL_GetPerformanceCounter()) * tick);
                if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000));
            }
            if (game.CaptureFailed()) status = 1;
            if (status == 0) status = game.ExitStatus();
            game.LeaveForExit();
            if (soak) {
                soak->Report(std::cout);
                if (status == 0 && !soak->Passed()) status = 1;
            }
        }
    }
    engine::Log::Detach(&log);
    return status;
}
