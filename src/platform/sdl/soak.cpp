/*
 * Plays the game with random input sent as SDL events and measures how the window copes.
 * SceneStarted sets how busy the player is and asks for a burst of input; BeforeFrame then lifts
 * what is due and pushes new actions, and AfterFrame times the frame, checks the rules and samples
 * memory. Two clocks are in use: the session time schedules input and ends the run, while the
 * performance counter measures work and lateness. The random choices come from one generator, so
 * adding, dropping or reordering a draw changes the rest of a seed's run. Report only reads what
 * the frames gathered.
 */
#include "platform/sdl/soak.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window_app.h"

namespace sdl {
namespace {

constexpr int64_t kTouchDevice = 77;  // the synthetic player's own touch screen
// With this many fingers down, Act drops a further touch instead of delaying it.
constexpr int kFingers = 4;
// BeforeFrame keeps acting while a draw falls below the rate, so one frame may get several
// actions: at 0.15 the mean is 0.15 / 0.85, about 0.18.
constexpr double kRates[] = {0.02, 0.06, 0.15};  // actions a frame: calm, a player, a storm

// Resident memory now, in kilobytes (0 where it cannot be read).
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident size, in pages. A short read resets it, so a half-read
        // line does not pass for a measurement.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // Counts pages as 4 KiB: 2,560 pages give 10,240 kilobytes.
    return resident * 4;
}

// The counter's zero point is arbitrary, so only differences between two readings mean anything.
double Seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// Takes its own copy because nth_element reorders the values. The index is p times the count,
// rounded down: the median of 5 values is index 2, the third smallest. The clamp keeps p = 1
// within the vector.
float Percentile(std::vector<float> values, double p) {
    if (values.empty()) return 0;
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

} // namespace

SoakPlayer::SoakPlayer(GameWindow& game, uint64_t seed, double seconds)
    : game(game), random(seed ^ 0x736f616bull), seconds(seconds) {
    // From here on log lines reach the rules through Write. The log is given this object's
    // address, so the destructor has to detach it.
    engine::Log::Attach(this);
}

SoakPlayer::~SoakPlayer() { engine::Log::Detach(this); }


// The window's clock: real time in a player's session (but for stalls, which it clamps), the
// fixed steps of a test's.
double SoakPlayer::Now() const { return game.engine().sessionTime; }

// The limit is held against the session clock, not against Seconds(), so fixed steps can finish it
// sooner than real time would.
bool SoakPlayer::Done() const { return !rules.Passed() || Now() >= seconds; }

void SoakPlayer::SceneStarted(const std::string& name, int buildIndex, float timeScale) {
    ++sceneStarts[name];
    scene = name;
    // AfterFrame counts up before it records anything, so a scene's first frame is number 1.
    sceneFrames = 0;
    rules.SceneStarted(name, buildIndex, timeScale);
    rate = kRates[Next() % std::size(kRates)];
    firstFrameAhead = true;
}

void SoakPlayer::Write(engine::Severity severity, std::string_view line) { rules.LogLine(severity, line); }

// The coordinates are fractions of the window from 0 to 1, as SDL gives them for touches.
// SDL_PushEvent copies the event, so a local one will do.
void SoakPlayer::PushFinger(bool down, int64_t finger, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = kTouchDevice;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    e.tfinger.windowID = game.WindowId();
    SDL_PushEvent(&e);
}

void SoakPlayer::PushKey(bool down, int key) {
    SDL_Event e{};
    e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = game.WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void SoakPlayer::PushWindow(uint8_t event) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.timestamp = SDL_GetTicks();
    e.window.windowID = game.WindowId();
    e.window.event = event;
    SDL_PushEvent(&e);
}

// A control drawn in the last frame, chosen at random: where a finger would press it.
bool SoakPlayer::PickControl(float& x, float& y) {
    engine::Engine& engine = game.engine();
    // Handlers in the active and the persistent scene are candidates if they are active and have a
    // pointer target. An object with two such components is listed twice and so is twice as likely
    // to be picked.
    std::vector<engine::Component*> components;
    if (engine::Scene* scene = engine.ActiveScene()) scene->CollectComponents(components);
    engine.PersistentScene().CollectComponents(components);
    std::vector<SDL_FPoint> spots;
    for (engine::Component* c : components) {
        if (!c->HandlesPointer() || !c->gameObject().activeInHierarchy()) continue;
        if (auto at = game.view().Targets().CentreOf(&c->gameObject())) spots.push_back(SDL_FPoint{at->x, at->y});
    }
    // x and y are left untouched here, so the random point Act put in them stands.
    if (spots.empty()) return false;
    // The centre is shifted by up to 12 canvas units on each axis and then made a fraction: 240 on
    // a canvas 480 wide, with a draw of 0.75, becomes 246 / 480 = 0.5125. The clamp matters for
    // controls near the edge.
    const SDL_FPoint p = spots[Next() % spots.size()];
    // A thumb lands near the middle, not on it.
    x = std::clamp((p.x + static_cast<float>(Unit() * 24 - 12)) / static_cast<float>(screenCanvas.width), 0.0f, 1.0f);
    y = std::clamp((p.y + static_cast<float>(Unit() * 24 - 12)) / static_cast<float>(screenCanvas.height), 0.0f, 1.0f);
    return true;
}

// One roll chooses by bands: up to 0.62 a control, to 0.70 any point, to 0.90 a key, to 0.93 a
// loss of focus, and above that nothing. A first frame's roll starts at 0.62, which leaves out the
// controls and the idle band.
void SoakPlayer::Act(double now, bool firstFrame) {
    // In a scene's first frame nothing of it has been drawn yet, so a finger lands anywhere;
    // the keys reach its controls by name, before its components have started.
    const double roll = firstFrame ? 0.62 + Unit() * 0.31 : Unit();
    if (roll < 0.70) {
        // A finger on a control (or, now and then, anywhere): a tap, or a hold of up to 3 s.
        if (static_cast<int>(fingersDown.size()) >= kFingers) return;
        // Ids start at 1 because a Release with finger 0 stands for a key. The lowest free id is
        // taken, so ids are used again after a lift.
        int64_t finger = 1;
        while (std::find(fingersDown.begin(), fingersDown.end(), finger) != fingersDown.end()) ++finger;
        float x = static_cast<float>(Unit()), y = static_cast<float>(Unit());
        // A roll above 0.62 skips PickControl and keeps the random point; so does finding no
        // control to press.
        const bool anywhere = roll > 0.62 || !PickControl(x, y);
        PushFinger(true, finger, x, y);
        fingersDown.push_back(finger);
        // Short holds last 0.05 to 0.2 s and long ones 0.3 to 3 s, so the 0.25 used for counting
        // below falls in the gap between them.
        const double hold = Unit() < 0.6 ? 0.05 + Unit() * 0.15 : 0.3 + Unit() * 2.7;
        // Mostly lifted where it pressed; sometimes it slides off first.
        const bool slides = Unit() < 0.1;
        releases.push_back({finger, 0, now + hold, slides ? static_cast<float>(Unit()) : x, slides ? static_cast<float>(Unit()) : y});
        ++actions[anywhere ? "tap anywhere" : hold < 0.25 ? "tap a control" : "hold a control"];
    } else if (roll < 0.90) {
        static constexpr int kKeys[] = {SDLK_SPACE, SDLK_h, SDLK_ESCAPE, SDLK_c, SDLK_m};
        static constexpr const char* kNames[] = {"key space", "key h", "key escape", "key c", "key m"};
        // One index serves both tables, so they must keep the same order. The first two keys,
        // space and h, may be held for up to about 2 s; the others are let go after 0.08 s.
        const size_t k = Next() % std::size(kKeys);
        for (const Release& r : releases)
            if (r.finger == 0 && r.key == kKeys[k]) return;  // already held
        PushKey(true, kKeys[k]);
        releases.push_back({0, kKeys[k], now + (k < 2 ? 0.05 + Unit() * 2 : 0.08), 0, 0});
        ++actions[kNames[k]];
    } else if (roll < 0.93 && focusBackAt < 0) {
        // Another app takes the screen for a while, or the window is minimised.
        minimized = Unit() < 0.3;
        PushWindow(minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_FOCUS_LOST);
        focusBackAt = now + 0.3 + Unit() * 3;
        ++actions[minimized ? "minimise" : "lose focus"];
    }
}

void SoakPlayer::BeforeFrame() {
    if (started == 0) {
        started = Seconds();
        nextSample = 0;
    }
    const double now = Now();
    frameBegan = Seconds();
    // Measured from start to start. This must come before the restore below clears focusBackAt, so
    // that the long gap of a minimised window is not counted as a late frame.
    if (lastBegan != 0 && frameBegan - lastBegan > 0.025 && !(focusBackAt >= 0 && minimized)) ++lateFrames;
    lastBegan = frameBegan;
    if (focusBackAt >= 0 && now >= focusBackAt) {
        PushWindow(minimized ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_FOCUS_GAINED);
        focusBackAt = -1;
    }
    // Lifts go out before new presses, so an id freed here can be pressed again in this same
    // frame. Erasing moves the next entry to i, which is why i stays put.
    for (size_t i = 0; i < releases.size();) {
        if (releases[i].at > now) {
            ++i;
            continue;
        }
        // A copy, since the entry is gone after the erase.
        const Release r = releases[i];
        releases.erase(releases.begin() + static_cast<std::ptrdiff_t>(i));
        if (r.finger != 0) {
            PushFinger(false, r.finger, r.x, r.y);
            std::erase(fingersDown, r.finger);
        } else {
            PushKey(false, r.key);
        }
    }
    // A minimised window takes no input. A scene's first frame always gets some.
    if (focusBackAt < 0 || !minimized) {
        if (firstFrameAhead) {
            const int count = 1 + static_cast<int>(Next() % 3);
            for (int i = 0; i < count; ++i) Act(now, true);
            firstFrameActions += count;
        }
        while (Unit() < rate) Act(now, false);
    }
    // Cleared even when the window is minimised, so a first frame that passed without input is not
    // made up for later.
    firstFrameAhead = false;
}

void SoakPlayer::SampleMemory(double now) {
    if (now < nextSample) return;
    nextSample = now + 5;
    const long kb = ResidentKb();
    if (kb > peakKb) {
        peakKb = kb;
        peakSampleAt = now;
        peakSampleScene = scene;
    }
    // Zero means not taken yet, so this keeps the first sample at or after 60 s.
    if (kbAtOneMinute == 0 && now >= 60) kbAtOneMinute = kb;
    kbAtEnd = kb;
}

void SoakPlayer::NotePeak(double now) {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes and does not fall. After a note at 100,000 the next comes
    // at 101,024 or more; the first call makes a note whatever the value.
    if (!peaks.empty() && usage.ru_maxrss < peaks.back().kb + 1024) return;
    peaks.push_back({usage.ru_maxrss, frames, now, scene, sceneFrames, game.renderer().PictureBytes()});
}

void SoakPlayer::AfterFrame() {
    ++frames;
    ++sceneFrames;
    NotePeak(Now());
    // Runs from frameBegan, so it includes pushing the input, but not the rule check or the memory
    // sample that follow.
    frameWorkMs.push_back(static_cast<float>((Seconds() - frameBegan) * 1000));
    rules.CheckFrame(game.engine());
    SampleMemory(Now());
}

void SoakPlayer::Report(std::ostream& out) const {
    const engine::Engine& engine = game.engine();
    char line[256];
    int w = 0, h = 0;
    SDL_GetWindowSize(game.window(), &w, &h);
    std::snprintf(line, sizeof line, "soak: %.0f s of real time, %lld frames, %.0f s of play, in a %d x %d window\n",
                  Seconds() - started, static_cast<long long>(frames), engine.unscaledTime, w, h);
    out << line << "soak: actions:";
    for (const auto& [name, count] : actions) out << ' ' << name << ' ' << count << ',';
    out << " " << firstFrameActions << " of them in a scene's first frame";
    out << "\nsoak: scenes started:";
    for (const auto& [name, count] : sceneStarts) out << ' ' << name << ' ' << count;
    std::snprintf(line, sizeof line,
                  "\nsoak: %d game overs\nsoak: frame work median %.2f ms, p99 %.2f ms, max %.1f ms; %lld frames late "
                  "(over 25 ms after the last)\n",
                  rules.GameOvers(), Percentile(frameWorkMs, 0.5), Percentile(frameWorkMs, 0.99),
                  frameWorkMs.empty() ? 0.0f : *std::max_element(frameWorkMs.begin(), frameWorkMs.end()),
                  static_cast<long long>(lateFrames));
    out << line;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::snprintf(line, sizeof line, "soak: resident memory: peak %.1f MiB (%.1f MiB in samples every 5 s, at %.0f s in %s), ",
                  static_cast<double>(usage.ru_maxrss) / 1024, static_cast<double>(peakKb) / 1024, peakSampleAt,
                  peakSampleScene.c_str());
    out << line;
    // A soak shorter than a minute has no sample at one.
    if (kbAtOneMinute > 0) {
        std::snprintf(line, sizeof line, "%.1f MiB after a minute, ", static_cast<double>(kbAtOneMinute) / 1024);
        out << line;
    }
    std::snprintf(line, sizeof line, "%.1f MiB at the end\n", static_cast<double>(kbAtEnd) / 1024);
    out << line;
    // The last few rises of the peak: the frames that made it.
    for (size_t i = peaks.size() > 5 ? peaks.size() - 5 : 0; i < peaks.size(); ++i) {
        // With 8 rises the loop starts at index 3. With 5 or fewer it starts at 0, since the
        // unsigned subtraction would wrap around.
        const PeakMoment& p = peaks[i];
        std::snprintf(line, sizeof line,
                      "soak: peak rose to %.1f MiB at frame %lld (%.1f s), frame %lld of %s, pictures %.1f MiB\n",
                      static_cast<double>(p.kb) / 1024, static_cast<long long>(p.frame), p.at,
                      static_cast<long long>(p.sceneFrame), p.scene.c_str(), static_cast<double>(p.pictureBytes) / (1 << 20));
        out << line;
    }
    std::snprintf(line, sizeof line,
                  "soak: %lld pictures made, %lld of them again at a size made before in their scene, %lld read back "
                  "from the disk\n",
                  game.renderer().PicturesMade(), game.renderer().PicturesRemade(), game.renderer().PicturesReadBack());
    out << line;
    if (rules.Passed())
        out << "soak: every rule held\n";
    else
        out << "soak: VIOLATION at frame " << rules.ViolationFrame() << ": " << rules.Violation() << '\n';
}

} // namespace sdl
