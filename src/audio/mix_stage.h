// The shaping between the game's sound sources and the device: each playing channel gets its
// kind's gain, short fades wherever it starts, stops, pauses or resumes, and farts give way
// under voices and stings; the sum goes through a look-ahead limiter so that it never clips.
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

class ChannelShape {
public:
    // Game thread.
    void Start(float gain, bool ducks);  // from silence, rising
    void Open() { target.store(1); }     // rise again (a resume)
    void Close() { target.store(0); }    // fall to silence (before a pause or a stop)
    void SetGain(float gain) { level.store(gain); }
    // True once a close has faded all the way: the channel may now pause or halt unheard.
    bool Silent() const { return silent.load(); }

    // Audio thread: shapes one buffer of the channel's samples in place.
    void Process(int16_t* samples, size_t frames, int channels, int rate, float duckTarget);

private:
    std::atomic<uint32_t> starts{0};
    std::atomic<float> level{1};
    std::atomic<float> target{0};
    std::atomic<bool> ducking{false};
    std::atomic<bool> silent{true};
    // The audio thread's own.
    uint32_t seenStarts = 0;
    float env = 0, gain = 0, duck = 1;
};

// A slow leveller before the limiter: a busy stretch of play (farts on remarks on stings) is
// brought down by up to 6 dB and a sparse one up by up to 12 dB, so that plays of very different
// density come out about equally loud (a level with few remarks and no food, such as the pools,
// would otherwise sit 2 LU under the others). It applies one gain to the whole sum, so what
// plays together keeps its balance: a loop stays as far under a fart as it is made. It lifts
// only where it is told to (where there is play to level: a quiet scene such as the menu stays
// quiet), and waits over silence.
inline constexpr float kLevelCut = 0.5f;
inline constexpr float kLevelLift = 4.0f;
inline constexpr float kLevelTarget = 0.163f;   // weighted RMS of the sum after the makeup, -15.8 dBFS
inline constexpr float kLevelRise = 0.6f;       // the most the gain rises in a second

class Leveller {
public:
    Leveller(int rate, int channels);
    void Process(float* samples, size_t frames);  // full scale 1
    float Gain() const { return gain; }
    void AllowLift(bool allow) { lift.store(allow); }  // from any thread

private:
    std::atomic<bool> lift{true};
    int channels;
    float power = 0, gain = 1, towardPower, towardGain, towardLow, towardMid, riseLimit;
    float lowBand = 0, midBand = 0;  // one-pole low-passes behind the loudness weighting
};

// A look-ahead true-peak limiter: a sample, or a peak between samples (estimated at three
// points between each two), over the ceiling is brought under it by a gain that has already
// fallen smoothly by the time the sample comes out; the gain recovers slowly.
class Limiter {
public:
    Limiter(int rate, int channels, float makeup = 1 / kMixHeadroom, float ceiling = kCeiling);
    // With a leveller between the makeup and the limiting.
    void Level(std::unique_ptr<Leveller> leveller) { level = std::move(leveller); }
    Leveller* leveller() const { return level.get(); }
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
    std::unique_ptr<Leveller> level;
    float released = 1;
    double sum = 0;
};

} // namespace audio
