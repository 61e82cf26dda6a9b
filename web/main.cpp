// The game in a browser page. The same session as the desktop's window (sdl::GameWindow), run by
// the browser's animation frames through the same real-time frame (sdl::RealTimeLoop). Around it
// only what a page needs: the stores on the browser's persistent storage, pausing and silence
// while the page is hidden, Back as Escape, sharing through the Web Share API, vibration through
// the Vibration API, the HUD clear of the screen's safe area, and a hook that hands tests the
// game's state as simulate's `dump` prints it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL_ttf.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/voice_lines.h"
#include "core/json_writer.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "level/level_catalog.h"
#include "platform/local/browser_vibrator.h"
#include "platform/local/leaderboard_store.h"
#include "platform/local/share_toast.h"
#include "platform/record/trace.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/input.h"
#include "platform/sdl/online_session.h"
#include "platform/sdl/real_time_loop.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "services/build_settings.h"
#include "services/vibrations.h"
#include "fetch_http.h"

// library_vibration.js
extern "C" int sp_vibration_available();
extern "C" void sp_vibrate(const double* once, int onceCount, const double* again, int againCount);
extern "C" void sp_vibration_cancel();
// library_safe_area.js
extern "C" void sp_safe_area(double* insets);

namespace {

// A step of the start, marked on the page's performance timeline (scripts/web-figures times them).
void MarkStep(const char* step) {
    EM_ASM({ if (performance.mark) performance.mark(UTF8ToString($0)); }, step);
}

// The stores' folder, kept in IndexedDB by emscripten's file system.
constexpr const char* kStoreDir = "/sneakypuff";
const std::string kSettingsPath = std::string(kStoreDir) + "/settings.db";

// The browser's console: info to its log, errors to its errors.
class ConsoleLogSink final : public engine::LogSink {
public:
    void Write(engine::Severity severity, std::string_view line) override {
        (severity == engine::Severity::Error ? std::cerr : std::cout) << line << std::endl;
    }
};

// Sharing in a page: the browser's own share sheet where it has one, else the clipboard with the
// game's toast.
class WebShare final : public ShareSheet {
public:
    void ShareText(std::string_view text) override {
        const std::string t(text);
        const int shared = EM_ASM_INT(
            {
                if (!navigator.share) return 0;
                navigator.share({text : UTF8ToString($0)}).catch(function(e) { console.warn('share:', e.message); });
                return 1;
            },
            t.c_str());
        if (!shared) clipboard.ShareText(text);
    }

private:
    local::ClipboardShare clipboard{[](const std::string& s) {
        return EM_ASM_INT(
                   {
                       if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
                       navigator.clipboard.writeText(UTF8ToString($0)).catch(function(e) {
                           console.warn('clipboard:', e.message);
                       });
                       return 1;
                   },
                   s.c_str()) != 0;
    }};
};

local::BrowserVibrator::Page VibrationApi() {
    return {[] { return sp_vibration_available() != 0; },
            [](const local::BrowserVibration& v) {
                const std::vector<double> once(v.once.begin(), v.once.end()), again(v.again.begin(), v.again.end());
                sp_vibrate(once.data(), static_cast<int>(once.size()), again.data(), static_cast<int>(again.size()));
            },
            [] { sp_vibration_cancel(); }};
}

struct Page {
    ConsoleLogSink log;
    WebShare share;
    local::BrowserVibrator vibrator{VibrationApi()};
    std::unique_ptr<sdl::DesktopServices> services;
    sdl::GameWindow game;
    std::unique_ptr<sdl::OnlineSession> online;  // the leaderboard service, when the page has one
    std::unique_ptr<sdl::RealTimeLoop> loop;
    bool persistent = true;
    std::string state;  // the last state handed out
    double safeArea[4] = {-1, -1, -1, -1};  // as last handed to the game: left, right, top, bottom
    std::vector<float> frameMs;  // the work of each frame since the page last asked
    bool framed = false;         // the first frame has begun
    int playState = -1;          // as the page was last told (PlayState)
    std::vector<long long> framePixels;  // the pixels of the pictures each frame made, likewise
};
Page* page = nullptr;

// The page's ?online=ADDRESS, written into `out`; its length (longer than `size`: cut).
EM_JS(int, sp_online_query, (char* out, int size), {
    var address = new URLSearchParams(location.search).get('online') || '';
    stringToUTF8(address, out, size);
    return lengthBytesUTF8(address);
});

// The leaderboard service the page signs in to: ?online=http(s)://HOST[:PORT] (the service must
// allow the page's origin), else the build's SP_ONLINE_URL; empty for none (the local profile).
std::string OnlineAddress() {
    char query[512] = {0};
    const int length = sp_online_query(query, sizeof query);
    std::string address = length > 0 && length < static_cast<int>(sizeof query) ? std::string(query)
                                                                                : std::string(build_settings::kOnlineServiceAddress);
    while (address.ends_with("/")) address.pop_back();
    const bool plain = address.find_first_of(" \t\r\n\"'<>\\") == std::string::npos;
    if (address.empty() || (plain && (address.starts_with("http://") || address.starts_with("https://")))) return address;
    engine::Log::Error("Online: not an address of a leaderboard service (http(s)://HOST[:PORT]): the local profile plays");
    return {};
}

void SyncStores() {
    if (!page || !page->persistent) return;
    EM_ASM({ Module.spSyncStores(); });
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!page) return EM_FALSE;
    if (e->hidden) {
        // As a phone's app switcher: the level pauses and waits for the player's return.
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        lost.window.windowID = page->game.WindowId();
        SDL_PushEvent(&lost);
        // The frame that takes it may not come while hidden: pause now.
        page->game.input().PauseIfPlaying();
        SyncStores();
    } else {
        page->loop->Restart();
    }
    return EM_TRUE;
}

// The browser's safe area, looked at now and then (it changes with a turn or a resize): the HUD
// and the controls keep clear of it from the next frame on.
void FollowSafeArea() {
    if (page->game.engine().frameCount % 15 != 1) return;
    double insets[4];
    sp_safe_area(insets);
    if (std::equal(insets, insets + 4, page->safeArea)) return;
    std::copy(insets, insets + 4, page->safeArea);
    page->game.SetSafeArea(static_cast<float>(insets[0]), static_cast<float>(insets[1]), static_cast<float>(insets[2]),
                           static_cast<float>(insets[3]));
}

// 0 the menu, 1 a level being played, 2 a level paused or ended or in a tutorial.
int PlayState() {
    if (!page || !page->game.engine().ActiveScene()) return 0;
    if (page->game.input().Playing()) return 1;
    return page->game.input().BackPauses() ? 2 : 0;
}

void Frame() {
    if (!page) return;
    const double began = emscripten_get_now();
    if (!page->framed) MarkStep("sp:frame");
    page->framed = true;
    FollowSafeArea();
    page->loop->Frame(began / 1000.0);
    // A committed write changes a store's files: the folder then goes to IndexedDB.
    if (page->persistent) EM_ASM({ Module.spWatchStores(); });
    // Where the game is, told to the page when it changes (app.js keeps the screen on by it).
    const int playState = PlayState();
    if (playState != page->playState) {
        page->playState = playState;
        EM_ASM({ if (Module.spPlayState) Module.spPlayState($0); }, playState);
    }
    if (page->frameMs.size() < 100000) page->frameMs.push_back(static_cast<float>(emscripten_get_now() - began));
    if (page->framePixels.size() < 100000) page->framePixels.push_back(page->game.renderer().PixelsMadeLastFrame());
}

} // namespace

extern "C" {

// The page keeps a copy of the stores' files in a synchronous store of its own until IndexedDB has
// them (write_ahead.js): a store's write-ahead log is kept short, so that copy stays a few pages.
int SmallWriteAheadLog(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_wal_autocheckpoint(db, 8);
    return SQLITE_OK;
}

// Called by the page once the stores' folder has been read back from IndexedDB; `persistent` is
// 0 when the browser refused its storage (private mode): the stores then live for the page.
EMSCRIPTEN_KEEPALIVE int sp_web_start(int persistent, int scene) {
    if (page) return 0;
    MarkStep("sp:start");
    page = new Page;
    page->persistent = persistent != 0;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(SmallWriteAheadLog));
    engine::Log::Attach(&page->log);
    page->services = std::make_unique<sdl::DesktopServices>(local::LeaderboardPathBeside(kSettingsPath),
                                                            local::HouseAdvertising::Outcome::Ok, true, &page->share,
                                                            &page->vibrator);
    MarkStep("sp:services");
    WindowOptions options;
    options.scene = scene;
    // ?seed=N: the game's random draws as in simulate's --seed (tests play a known level); else
    // from the clock.
    options.seed = static_cast<uint64_t>(EM_ASM_DOUBLE({
        var seed = parseInt(new URLSearchParams(location.search).get('seed') || '0', 10);
        return seed > 0 ? seed : 0;
    }));
    options.prefsPath = kSettingsPath;
    options.leaveMenuBehind = scenes::LeaveMenuServicesBehind;
    const std::string online = OnlineAddress();
    options.recordPlays = !online.empty();
    // A browser without the full-screen API (an iPhone's) gets no full-screen button.
    options.fullScreenButton = EM_ASM_INT({ return document.fullscreenEnabled ? 1 : 0; }) != 0;
    std::string error;
    int width = 0, height = 0;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    width = cssW > 0 ? static_cast<int>(cssW) : 915;
    height = cssH > 0 ? static_cast<int>(cssH) : 412;
    const int status = page->game.Open(options, RegisterGameScenes, error, width, height);
    MarkStep("sp:opened");
    if (status != 0) {
        engine::Log::Error("Sneaky Puff cannot start: " + error);
        return status;
    }
    if (!online.empty())
        page->online = std::make_unique<sdl::OnlineSession>(online, kSettingsPath, std::make_unique<sdl::FetchHttp>(online),
                                                            [] { return page->game.recorder(); });
    page->loop = std::make_unique<sdl::RealTimeLoop>(page->game);
    // The moment the page shows its first picture, on the page's own clock.
    page->game.onFirstPresent = [] { EM_ASM({ window.spFirstFrame = performance.now(); }); };
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

// The game's state, as simulate's `dump` prints it (one JSON object).
EMSCRIPTEN_KEEPALIVE const char* sp_web_state() {
    if (!page) return "{}";
    std::ostringstream out;
    TraceWriter(out, page->game.engine()).State();
    page->state = out.str();
    while (!page->state.empty() && page->state.back() == '\n') page->state.pop_back();
    return page->state.c_str();
}

// Where an object was drawn, as fractions of the canvas element (which is what the page's
// pointer sees): "x,y", or "" when it was not drawn.
EMSCRIPTEN_KEEPALIVE const char* sp_web_where(const char* name) {
    if (!page || !page->game.engine().ActiveScene()) return "";
    engine::GameObject* o = page->game.engine().ActiveScene()->FindAnywhere(name);
    if (!o) o = page->game.engine().PersistentScene().FindAnywhere(name);
    const auto centre = o ? page->game.view().Targets().CentreOf(o) : std::nullopt;
    if (!centre) return "";
    int x = 0, y = 0, w = 0, h = 0;
    SDL_RenderLogicalToWindow(page->game.sdlRenderer(), centre->x, centre->y, &x, &y);
    SDL_GetWindowSize(page->game.window(), &w, &h);
    if (w <= 0 || h <= 0) return "";
    page->state = std::to_string(static_cast<double>(x) / w) + "," + std::to_string(static_cast<double>(y) / h);
    return page->state.c_str();
}

// A finger on the canvas: 0 down, 1 moved, 2 up, 3 cancelled (the system took it: no click); x and
// y are fractions of the canvas element. The page hands every finger over itself (index.html says why).
EMSCRIPTEN_KEEPALIVE void sp_web_finger(int what, int finger, double x, double y) {
    if (!page) return;
    SDL_Event e{};
    e.type = what == 0   ? SDL_FINGERDOWN
             : what == 1 ? SDL_FINGERMOTION
             : what == 2 ? SDL_FINGERUP
                         : sdl::InputRouter::FingerCancelledEvent();
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = static_cast<float>(x);
    e.tfinger.y = static_cast<float>(y);
    e.tfinger.pressure = what >= 2 ? 0.0f : 1.0f;
    e.tfinger.windowID = page->game.WindowId();
    SDL_PushEvent(&e);
}

// The browser's Back: as Escape on the desktop (the level pauses; a panel goes back).
EMSCRIPTEN_KEEPALIVE void sp_web_back() {
    if (!page) return;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = page->game.WindowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    }
}

// Pauses the level if it is being played (the phone turned upright).
EMSCRIPTEN_KEEPALIVE void sp_web_pause() {
    if (page) page->game.input().PauseIfPlaying();
}

// The best score stored on level `level`'s leaderboard, -1 when it has none.
EMSCRIPTEN_KEEPALIVE double sp_web_best_score(int level) {
    if (!page || level < 1 || level > LevelCount()) return -1;
    const std::vector<int64_t> best = page->services->leaderboards().Best(LevelNumbered(level).leaderboard, 1);
    return best.empty() ? -1 : static_cast<double>(best[0]);
}

// Every text of the open scene (shown or not: its panels, tutorials and the dialogs opened so far)
// and every line an onlooker says, looked up in the font the page draws them with (cut down to
// the game's characters at build time): {"texts": N, "missing": ["U+XXXX in \"text\"", ...]}.
EMSCRIPTEN_KEEPALIVE const char* sp_web_missing_glyphs() {
    if (!page) return "{}";
    std::vector<std::string> texts;
    const auto collect = [&texts](const engine::GameObject& object, const auto& self) -> void {
        if (const auto* text = object.GetComponent<engine::Text>()) texts.push_back(text->text);
        for (const auto& child : object.children()) self(*child, self);
    };
    for (const engine::Scene* scene : {page->game.engine().ActiveScene(), &page->game.engine().PersistentScene()})
        if (scene)
            for (const auto& root : scene->roots()) collect(*root, collect);
    for (const audio::Cast& cast : audio::Casts())
        for (std::string_view line : cast.lines) texts.emplace_back(line);
    TTF_Font* font = TTF_OpenFont((std::string("/assets/") + sdl::kDisplayFont).c_str(), 24);
    JsonWriter out;
    out.BeginObject().Field("texts", static_cast<int32_t>(texts.size())).Field("font", font != nullptr);
    out.Key("missing").BeginArray();
    for (const std::string& text : texts) {
        for (size_t i = 0; i < text.size();) {
            // UTF-8, one character at a time.
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
            uint32_t code = n == 1 ? c : c & (0x3f >> (n - 1));
            for (int k = 1; k < n && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3f);
            i += n;
            if (code < 0x20 || (font && TTF_GlyphIsProvided32(font, code))) continue;
            char u[16];
            std::snprintf(u, sizeof u, "U+%04X", static_cast<unsigned>(code));
            out.Value(std::string(u) + " in " + text);
        }
    }
    out.EndArray().EndObject();
    if (font) TTF_CloseFont(font);
    page->state = out.str();
    return page->state.c_str();
}

// The work of every frame since the last call, milliseconds, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* sp_web_frame_times() {
    if (!page) return "[]";
    page->state = "[";
    for (size_t i = 0; i < page->frameMs.size(); ++i) {
        if (i) page->state += ",";
        char n[32];
        std::snprintf(n, sizeof n, "%.3f", page->frameMs[i]);
        page->state += n;
    }
    page->state += "]";
    page->frameMs.clear();
    return page->state.c_str();
}

// One of the Vibrations operations, for tests: 0 one-shot of 120 ms, 1 one-shot of 80 ms at
// amplitude 200, 2 waveform {0, 100, 50, 200}, 3 the same with amplitudes {0, 255, 0, 128},
// 4 waveform {0, 40, 60} repeated from its second timing, 5 cancel, 6 the key-press feedback,
// 7 HasVibrator, 8 HasAmplituideControl. The answer of those that give one, else 0.
EMSCRIPTEN_KEEPALIVE int sp_web_vibrations(int which) {
    const std::vector<int64_t> timings{0, 100, 50, 200};
    switch (which) {
    case 0: Vibrations::CreateOneShot(120); break;
    case 1: Vibrations::CreateOneShot(80, 200); break;
    case 2: Vibrations::CreateWaveform(timings, -1); break;
    case 3: Vibrations::CreateWaveform(timings, {0, 255, 0, 128}, -1); break;
    case 4: Vibrations::CreateWaveform({0, 40, 60}, 1); break;
    case 5: Vibrations::Cancel(); break;
    case 6: AndroidManager::HapticFeedback(); break;
    case 7: return Vibrations::HasVibrator() ? 1 : 0;
    case 8: return Vibrations::HasAmplituideControl() ? 1 : 0;
    default: break;
    }
    return 0;
}

// The HUD's texts and controls in the last frame drawn, as fractions of the canvas element:
// [{"name","x","y","w","h"}]. The first call starts the recording (it answers []).
EMSCRIPTEN_KEEPALIVE const char* sp_web_layout() {
    if (!page) return "[]";
    sdl::Renderer& renderer = page->game.renderer();
    JsonWriter w;
    w.BeginArray();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(page->game.window(), &ww, &wh);
    for (const sdl::Renderer::Placed& p : renderer.Layout()) {
        using Kind = sdl::Renderer::Placed::Kind;
        if (p.world || p.scenery || p.alpha < 0.25f || (p.kind != Kind::Text && p.kind != Kind::Control)) continue;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        SDL_RenderLogicalToWindow(page->game.sdlRenderer(), p.box.x, p.box.y, &x0, &y0);
        SDL_RenderLogicalToWindow(page->game.sdlRenderer(), p.box.x + p.box.w, p.box.y + p.box.h, &x1, &y1);
        if (ww <= 0 || wh <= 0) break;
        w.BeginObject()
            .Field("name", p.object->name)
            .Field("x", static_cast<double>(x0) / ww)
            .Field("y", static_cast<double>(y0) / wh)
            .Field("w", static_cast<double>(x1 - x0) / ww)
            .Field("h", static_cast<double>(y1 - y0) / wh)
            .EndObject();
    }
    w.EndArray();
    renderer.SetRecordLayout(true);
    page->state = w.Take();
    return page->state.c_str();
}

// The pixels of the pictures each frame made since the last call (as many as the frame times
// that went with them), as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* sp_web_frame_pixels() {
    if (!page) return "[]";
    JsonWriter w;
    w.BeginArray();
    for (long long pixels : page->framePixels) w.Value(static_cast<int64_t>(pixels));
    w.EndArray();
    page->framePixels.clear();
    page->state = w.Take();
    return page->state.c_str();
}

// How many pointers (fingers, the mouse, keys) hold a control down.
EMSCRIPTEN_KEEPALIVE int sp_web_pointers() { return page ? page->game.input().PointersDown() : 0; }

// Whether the game's sound is muted (the stored "Muted").
EMSCRIPTEN_KEEPALIVE int sp_web_muted() { return sdl::SoundOutput::Muted() ? 1 : 0; }

// How long the first frame took from start-up, milliseconds (-1 before it).
EMSCRIPTEN_KEEPALIVE double sp_web_first_frame_ms() { return page ? page->game.FirstFrameMs() : -1; }

} // extern "C"

extern "C" void sp_page_keep();

int main() {
    MarkStep("sp:main");
    sp_page_keep();
    // The page (index.html) reads the stores' folder back from IndexedDB, then calls sp_web_start.
    EM_ASM({ Module.spStart(); });
    return 0;
}
