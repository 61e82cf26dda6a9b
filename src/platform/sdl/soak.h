// `sneakypuff play --soak SECONDS`: the game in its window for that long (real time, but for
// stalls, which the window clamps; with --frames, fixed steps as fast as it can), played
// by a synthetic player whose input goes the way a player's does, as SDL events: fingers
// pressing the controls on screen (taps and long holds, several at once), the keys, the window
// losing focus and being minimised. After every frame the rules every random player checks
// hold (see play_rules.h); the run stops at the first broken one. At the end it reports what it
// played and how the window fared: frame work, stalls, memory over time.
#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/splitmix.h"
#include "engine/log.h"
#include "platform/record/play_rules.h"

namespace sdl {

class GameWindow;

class SoakPlayer final : public engine::LogSink {
public:
    SoakPlayer(GameWindow& game, uint64_t seed, double seconds);
    ~SoakPlayer() override;
    SoakPlayer(const SoakPlayer&) = delete;
    SoakPlayer& operator=(const SoakPlayer&) = delete;

    // Around each frame of the window's loop.
    void BeforeFrame();
    void AfterFrame();
    // The time is up or a rule broke.
    bool Done() const;
    bool Passed() const { return rules.Passed(); }
    void SceneStarted(const std::string& name, int buildIndex, float timeScale);
    void Write(engine::Severity severity, std::string_view line) override;
    void Report(std::ostream& out) const;

private:
    struct Release {
        int64_t finger = 0;   // 0: a key
        int key = 0;
        double at = 0;        // seconds of the run
        float x = 0, y = 0;   // where the finger lifts, fractions of the canvas
    };
    double Now() const;
    uint64_t Next() { return random.Next(); }
    double Unit() { return random.Unit(); }
    void PushFinger(bool down, int64_t finger, float x, float y);
    void PushKey(bool down, int key);
    void PushWindow(uint8_t event);
    void Act(double now, bool firstFrame);
    bool PickControl(float& x, float& y);
    void SampleMemory(double now);

    GameWindow& game;
    SplitMix random;
    const double seconds;
    double started = 0;       // performance counter seconds at the first frame
    double frameBegan = 0;
    double rate = 0.06;       // input actions a frame, drawn at every scene start
    std::vector<Release> releases;
    std::vector<int64_t> fingersDown;
    double focusBackAt = -1;  // when the window gets its focus back (or comes back from minimised)
    bool minimized = false;
    bool firstFrameAhead = true;  // the next frame is a scene's first
    PlayRules rules;

    // What it did and saw.
    std::map<std::string, int64_t> actions;
    int64_t firstFrameActions = 0;
    std::map<std::string, int> sceneStarts;
    std::vector<float> frameWorkMs;
    int64_t lateFrames = 0;      // began more than 25 ms after the one before (not minimised)
    double lastBegan = 0;
    int64_t frames = 0;
    long peakKb = 0;             // of resident memory, sampled
    double peakSampleAt = 0;
    std::string peakSampleScene;
    // Each time the kernel's peak of resident memory rose by a MiB or more: when and where, so a
    // peak between samples can be found.
    struct PeakMoment {
        long kb;
        int64_t frame;
        double at;
        std::string scene;
        int64_t sceneFrame;        // frames since the scene started
        long long pictureBytes;
    };
    std::vector<PeakMoment> peaks;
    std::string scene;
    int64_t sceneFrames = 0;
    void NotePeak(double now);
    long kbAtOneMinute = 0;
    long kbAtEnd = 0;
    double nextSample = 0;
};

} // namespace sdl
