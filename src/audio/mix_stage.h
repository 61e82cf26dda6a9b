// The shaping between the game's sound sources and the device: each playing channel gets its
// kind's gain, short fades wherever it starts, stops, pauses or resumes, farts give way under
// voices and stings, and the effects and voices are levelled together (never the places'
// loops); the sum goes through a look-ahead limiter so that it never clips.
// The engine's sound state knows nothing of this: it says what plays, this says how it sounds.
// A ChannelShape is set from the game's thread and read in the audio callback, hence atomics
// (and no locks: the callback must never wait).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

// Channels are mixed this far below full scale and the limiter makes it up, so that a sum of
// several loud sounds has room before the mixer's 16-bit addition would clip it.
inline constexpr float kMixHeadroom = 0.5f;
// Every start, stop, pause and resume ramps over this long: short enough to feel instant,
// long enough that no edge clicks.
inline constexpr float kFadeSeconds = 0.008f;
// Farts sit this far under a voice or a sting while one plays.
inline constexpr float kDuckGain = 0.35f;
// The limiter's ceiling, in full scale. It watches the peaks between the samples too (what a
// device's resampling brings out), so -1.9 dBFS keeps the true peak under -1 dBTP.
inline constexpr float kCeiling = 0.8f;

// The sum of the levelled channels (every one but the places' loops and the ultra fart), which
// the leveller listens to, and the gain it asks those channels for. Audio thread only: the
// channels add into it as the mixer shapes them, the post-mix hook reads it and starts the
// next buffer's.
struct LevelBus {
    float* sum = nullptr;  // mono, full scale 1, after the makeup
    size_t frames = 0;     // room in `sum`
    uint32_t buffer = 0;   // counts the mixer's buffers
    float gain = 1;        // what the levelled channels are played at
};

class ChannelShape {
public:
    // Game thread.
    // From silence, rising. A levelled channel follows the leveller's gain (and is heard by it);
    // one that is not (a place's loop) keeps its own level whatever plays with it.
    void Start(float gain, bool ducks, bool levelled = true);
    void Open() { target.store(1); }     // rise again (a resume)
    void Close() { target.store(0); }    // fall to silence (before a pause or a stop)
    void SetGain(float gain) { level.store(gain); }
    // True once a close has faded all the way: the channel may now pause or halt unheard.
    bool Silent() const { return silent.load(); }
    bool Closed() const { return target.load() == 0; }

    // Audio thread: shapes one buffer of the channel's samples in place (the mixer may hand a
    // buffer over in pieces, where a clip ends or loops round).
    void Process(int16_t* samples, size_t frames, int channels, int rate, float duckTarget, LevelBus* bus = nullptr);

private:
    std::atomic<uint32_t> starts{0};
    std::atomic<float> level{1};
    std::atomic<float> target{0};
    std::atomic<bool> ducking{false};
    std::atomic<bool> levelling{true};
    std::atomic<bool> silent{true};
    // The audio thread's own.
    uint32_t seenStarts = 0, seenBuffer = 0;
    size_t busAt = 0;  // where in the bus's buffer this channel's next piece goes
    float env = 0, gain = 0, duck = 1, levelled = 1;
};

// A slow leveller over the effects and voices: a busy stretch of play (farts on remarks on
// stings) is brought down by up to 6 dB. It never lifts anything, and the places' loops are not
// in it at all: the room tone stays where it is made whatever plays over it (a leveller that
// lifted the whole sum in the lulls pumped the room tone up by 12 dB after every bust). The
// gains of the kinds set how loud play is; this only keeps a pile-up from running into the
// limiter.
inline constexpr float kLevelCut = 0.5f;
inline constexpr float kLevelTarget = 0.16f;  // weighted RMS of the levelled sum after the makeup, -15.9 dBFS

class Leveller {
public:
    explicit Leveller(int rate);
    // Listens to `frames` of the levelled sum (mono, full scale 1) and moves its gain.
    void Measure(const float* mono, size_t frames);
    float Gain() const { return gain.load(); }  // from any thread

private:
    float power = 0, towardPower, towardGain;
    std::atomic<float> gain{1};
    float towardLow, towardMid;
    float lowBand = 0, midBand = 0;  // one-pole low-passes behind the loudness weighting
};

// The whole output's fade: down before the app goes to the background, up when it comes back,
// so that neither cuts what plays. Audio thread processes; any thread sets the target.
inline constexpr float kOutputFadeSeconds = 0.02f;

class OutputFade {
public:
    void Close() { target.store(0); }
    void Open() { target.store(1); }
    bool Silent() const { return silent.load(); }
    void Process(int16_t* samples, size_t frames, int channels, int rate);

private:
    std::atomic<float> target{1};
    std::atomic<bool> silent{false};
    float env = 1;
};

// A look-ahead true-peak limiter: a sample, or a peak between samples (estimated at three
// points between each two), over the ceiling is brought under it by a gain that has already
// fallen smoothly by the time the sample comes out; the gain recovers slowly.
class Limiter {
public:
    Limiter(int rate, int channels, float makeup = 1 / kMixHeadroom, float ceiling = kCeiling);
    void Process(int16_t* samples, size_t frames);
    void Process(float* samples, size_t frames);  // full scale 1
    size_t Latency() const { return window - 1 + kTaps / 2; }

private:
    static constexpr size_t kTaps = 8;  // of the interpolation between samples
    float Peak(size_t channel) const;   // of the frame kTaps / 2 back and what follows it

    int channels;
    float makeup, ceiling, release;
    float taps[3][kTaps];         // windowed sinc at a quarter, a half and three quarters
    std::vector<float> history;   // the last kTaps frames in, × channels
    std::vector<float> entering;  // the frame that leaves the history for the window
    size_t historyAt = 0;
    size_t window, at = 0;
    std::vector<float> delay;   // window frames × channels
    std::vector<float> needed;  // the gain each frame in the window asks for
    std::vector<float> smooth;  // the released gains, for the moving average
    std::vector<float> scratch;
    float released = 1;
    double sum = 0;
};

} // namespace audio
