// The game in a window: `sneakypuff play`. A resizable window "Sneaky Puff" shows the
// 1920 x 1080 canvas letterboxed at any size (high-DPI aware, F11 or Alt+Enter for fullscreen);
// the engine steps with the real elapsed time, at most 0.1 s a frame, paced to 60 frames a
// second. GameWindow is one session (tests step it by hand); RunWindow runs it for a player.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/settings_store.h"
#include "view/scene_walk.h"
#include "view/canvas.h"

namespace sdl {

class Renderer;
class SoundOutput;
class InputRouter;
class ScriptPlayer;

} // namespace sdl
class PlayRecorder;

struct WindowOptions {
    int scene = 0;               // build index: 0 the menu, then the levels of the catalogue
    std::string prefsPath;       // empty: the player's settings store (sdl::PlayerSettingsPath)
    std::string scriptPath;      // a simulate script to play
    std::string screenshotPath;  // a PNG of frame `frames` (1 when frames is 0), then exit
    std::string drawTracePath;   // each frame's drawing as text (Renderer::WriteTrace), for the traces
    std::string textBoxesPath;   // with a screenshot: where its texts lie (Renderer::WriteTextBoxes)
    int frames = 0;              // run this many frames of exactly 1/60 s, as fast as possible, then exit
    int benchFrames = 0;         // time this many frames, then a bare loop of the same draw calls
    uint64_t seed = 0;           // 0: from the clock (or 1 when the run is fixed-step)
    std::string ads = "ok";      // house adverts: ok, fail-load or fail-open
    double soakSeconds = 0;      // > 0: a synthetic player plays this long (sdl::SoakPlayer)
    bool fullScreenButton = true;  // the menu and pause panel offer full screen (not where it cannot be had)
    int windowWidth = 0, windowHeight = 0;  // the window's size; 0: picked to fit the screen
    // Record every level play (PlayRecorder): a session that reports its plays online.
    bool recordPlays = false;
    std::string onlineUrl;       // the leaderboard service (--online); empty: the local profile
    std::string playsPath;       // every reported score with its play's record, as JSON lines (--record-plays)
    // What the menu leaves behind for the levels, made before a session that starts in a level
    // loads it (the game's: scenes::LeaveMenuServicesBehind).
    std::function<void(engine::Engine&)> leaveMenuBehind;
};

using RegisterScenesFn = std::function<void(engine::Engine&)>;

/// Runs the game in a window until the player closes it. Returns the exit status: 0, 1 when
/// the window cannot be opened, 2 for a bad scene or script.
int RunWindow(const WindowOptions& options, const RegisterScenesFn& registerScenes);

namespace sdl {

// One session of the game in a window: SDL, the window and renderer, the settings store, the
// engine with its scenes, drawing, sound and input. Only one exists at a time (one engine).
class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens everything and loads the first scene. On failure returns the exit status (1, or 2
    // for a bad scene or script) with `error` set; 0 on success. A width of 0 picks the size.
    int Open(const WindowOptions& options, const RegisterScenesFn& registerScenes, std::string& error,
             int width = 0, int height = 0);

    // One frame of `dt` seconds: events, script, the engine's step (which draws), sound, present.
    void Frame(double dt);
    bool QuitRequested() const { return quit; }
    // The process is about to end: the window goes at once and the sound falls silent, and
    // the teardown then skips closing the sound device, which the system does with the process.
    void LeaveForExit();
    int ExitStatus() const { return status; }

    // The next frame's canvas goes to a PNG file as well as to the window.
    void CaptureNextFrame(std::string path, std::string textBoxes = {}) {
        capturePath = std::move(path);
        textBoxesPath = std::move(textBoxes);
    }
    bool CaptureFailed() const { return captureFailed; }
    // Every frame is drawn, even one that equals the last (benchmarks, screenshots).
    void SetAlwaysDraw(bool always) { alwaysDraw = always; }
    // Sound opens after the first presented frame, so a missing device never delays it.
    void SetSoundEnabled(bool enabled) { soundEnabled = enabled; }
    bool DrewLastFrame() const { return drew; }
    // Each frame's drawing, pointer targets and layout go to `out` as text (null: nowhere).
    void SetDrawTrace(std::ostream* out);
    bool VSync() const { return vsync; }
    bool Minimized() const { return minimized; }
    // The screen's safe area, window pixels in from each edge (a page reads the browser's), kept
    // clear by the HUD and the controls from the next frame on. Until a front end says, none is
    // known and a screen wider than 2:1 keeps a fixed margin for a notch.
    void SetSafeArea(float left, float right, float top, float bottom);

    engine::Engine& engine() { return *engine_; }
    const engine::Engine& engine() const { return *engine_; }
    const Renderer& renderer() const { return *renderer_; }
    // The scene as drawn: the walk's last list, its pointer targets, its curtain.
    const view::SceneWalk& view() const { return walk_; }
    Renderer& renderer() { return *renderer_; }
    SoundOutput& sound() { return *sound_; }
    InputRouter& input() { return *input_; }
    // The record of the level play on screen; null when the session records none.
    PlayRecorder* recorder() { return recorder_.get(); }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() { return sdlRenderer_; }
    uint32_t WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    // Milliseconds from start-up to the first presented frame (-1 before it).
    double FirstFrameMs() const { return firstFrameMs; }
    double FirstFrameAt() const { return firstFrameAt; }  // CLOCK_MONOTONIC seconds
    // Called right after the first frame is presented.
    std::function<void()> onFirstPresent;
    // Called when a scene has started (after the window's own bookkeeping).
    std::function<void(const engine::Scene&)> onSceneStarted;
    // Called when the app goes to the background or is being ended, after the settings are
    // safe: the other stores make their files whole too.
    std::function<void()> onStoresToDisk;
    // Between SDL_APP_WILLENTERBACKGROUND and SDL_APP_DIDENTERFOREGROUND: nothing is drawn or heard.
    bool InBackground() const { return background; }
    // Incremented by every scene load (the benchmark must not replay textures of an old scene).
    int SceneGeneration() const { return sceneGeneration; }

private:
    void RenderFrame();
    void ToggleFullscreen();
    void TakeTheSizeTheWindowHas();
    static constexpr uint64_t kModeSettleFrames = 30;
    uint64_t modeCheckAt = 0;  // the frame to look at the window's size again, 0 for none
    // The phone's life cycle, as SDL reports it.
    void LifeCycle(const SDL_Event& event);
    void StoresToDisk();
    bool SaveCanvas(const std::string& path);

    bool sdlStarted = false, ttfStarted = false, imgStarted = false;
    bool leavingProcess = false;  // set by LeaveForExit
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* canvasTarget = nullptr;
    bool canvasShapeSet = false;
    view::SafeArea safeInsets;  // as the front end gave them, window pixels
    // The canvas takes the window's shape (sdl::CanvasFor); the screenshot canvas follows.
    void FollowWindowShape();
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Engine> engine_;
    view::SceneWalk walk_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SoundOutput> sound_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<ScriptPlayer> script;
    std::unique_ptr<PlayRecorder> recorder_;
    std::string capturePath;
    std::string textBoxesPath;
    std::ostream* drawTrace = nullptr;
    bool captureFailed = false;
    bool alwaysDraw = false;
    bool soundEnabled = true;
    bool soundTried = false;
    bool forceRedraw = true;
    bool minimized = false;
    bool background = false;
    bool terminating = false;
    bool drew = false;
    bool vsync = false;
    bool quit = false;
    int status = 0;
    int sceneGeneration = 0;
    uint64_t presented = 0;
    double firstFrameMs = -1;
    double firstFrameAt = -1;
};

} // namespace sdl
