// Sound through SDL2_mixer, played from the engine's sound sources once a frame: each source's
// clip gets a mixer channel of its own, each one-shot a free channel owned by its source, and
// play, pause, resume, stop (which cuts the one-shots) and looping follow the engine's state.
// Between the channels and the device sits our mix stage (audio/mix_stage.h): every channel
// fades in and out instead of starting and stopping dead (a pause or a stop takes effect in
// the mixer once its fade is over), has its kind's gain, and the sum is limited.
// Clips are assets/<name>.wav or .ogg when present, else the game's synthesised sound of that
// name, else placeholder tones; either of the last two is exactly the clip's length. A scene's
// synthesised clips are made before they are needed, off the game's thread, once the sound is
// open (Expect): a clip change in a push never waits for its clip to be made. The game's
// sound switch (its hint `muted`) silences everything. Owned by the window app.
#pragma once
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "audio/clips.h"
#include "audio/mix.h"
#include "audio/mix_stage.h"
#include "engine/audio.h"
#include "engine/engine.h"

namespace sdl {

class SoundOutput {
public:
    explicit SoundOutput(std::string assetDir = {});
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the sound device; without one, the dummy driver; without that, silence. Either
    // fallback is logged once. False when the game is silent for want of any device.
    bool Open();
    bool Available() const { return open; }

    // Follows every sound source of the engine for this frame.
    void Sync(engine::Engine& engine);
    // A new scene: stops what the old one played and frees its sounds.
    void SceneChanged();
    // Every clip the new scene may play: those of ours are made in the background from the
    // first Sync with the sound open (after the window's first frame), the push's farts first.
    void Expect(const std::vector<engine::AudioClip*>& clips);
    // Whether every expected clip is made and ready to play; for tests, waiting for that.
    bool Prepared() const;
    void WaitUntilPrepared();
    // Clips made on the game's thread at the moment they were played (none were ready).
    int MadeOnDemand() const { return madeOnDemand; }

    // The app went to the background: the output fades out (in 20 ms), every channel stops
    // where it is and nothing new starts until Unsuspend, which lets go on exactly what the
    // game had playing (not what it paused), fading in.
    void Suspend();
    void Unsuspend();
    bool Suspended() const { return suspended; }

    // Whether the game's sound is off (its hint, read every frame, so a speaker button in a
    // panel works too).
    static bool Muted();

    // What is playing, for tests: mixer channels held by sources, and those audible now.
    int OwnedChannels() const;
    int PlayingChannels() const;
    // The mixer's copy of a clip, null if it was neither played nor made ahead (or there is no
    // device).
    Mix_Chunk* ChunkOf(const engine::AudioClip* clip) const;
    Mix_Chunk* ChunkNamed(const std::string& name) const;
    // The mixer channel playing a source's clip, or -1.
    int ClipChannelOf(const engine::AudioSource& source) const;

    // The mixer runs at the rate our sounds are made at, in mono (none is panned): it plays
    // the synthesiser's samples as they are made, where a 44.1 kHz stereo mixer would hold
    // them four times over. SDL converts for the device.
    static constexpr int kFrequency = audio::kSampleRate;
    static constexpr int kChannels = 1;

private:
    struct Shot {
        uint32_t serial;
        int channel;
    };
    struct SourceState {
        int clipChannel = -1;
        uint32_t serial = 0;
        const engine::AudioClip* clip = nullptr;  // what clipChannel was started with
        std::vector<Shot> shots;
        uint64_t seen = 0;
    };
    // What the main thread knows of one mixer channel.
    struct Channel {
        bool owned = false;
        bool paused = false;       // ours, not Mix_Paused's (see Pause)
        bool mixerPaused = false;  // Mix_Pause'd once the fade was over
        bool dying = false;        // fading out before its halt; no longer owned
        bool ringing = false;      // plays to its end, owned by no source: a sting let ring, a fart's tail
        audio::Kind kind = audio::Kind::Interface;  // the kind of what the channel plays
        std::string clip;          // ...and its name
        float gain = 1;            // the source's volume it was last given
    };
    struct ChunkEntry {
        Mix_Chunk* chunk = nullptr;
        float length = -1;
        std::vector<int16_t> pcm;  // samples made for the device (fitted, or a placeholder), played in place
    };
    // The clips being made ahead, shared with the thread that makes them.
    struct Making {
        std::vector<std::pair<std::string, float>> todo;  // name, length
        std::mutex guard;
        std::vector<std::pair<std::string, ChunkEntry>> done;  // made, not yet handed to the mixer
        std::atomic<bool> cancel{false};
        size_t next = 0;  // without a thread: the next one to make
    };

    void Follow(engine::AudioSource& source, SourceState& state, int volume, float gain);
    int Acquire();
    void Start(int channel, const std::string& clip, Mix_Chunk* chunk, bool loop, float gain);
    void Release(int& channel);
    // A sting cut by its source's stop rings on; a clip that has a tail (audio::TailOf) ends in it.
    void LetRing(int channel);
    void EndInItsTail(int channel);
    void SortExpected();
    void StartMaking();
    void StopMaking();
    void CollectMade();
    void Finish();  // pauses and halts whose fades are over
    void SetGain(int channel, float gain);
    static void ShapeChannel(int channel, void* stream, int bytes, void* self);
    static void LimitOutput(void* self, Uint8* stream, int bytes);
    void Pause(int channel);
    void Resume(int channel);
    bool IsPaused(int channel) const;
    void StopAll();
    void FreeChunks();
    void FreeRetired();
    Mix_Chunk* ChunkFor(const std::string& name, float length);
    Mix_Chunk* ChunkFor(const engine::AudioClip& clip) { return ChunkFor(clip.name, clip.length); }

    std::string assetDir;
    bool open = false;
    bool subsystem = false;
    bool suspended = false;
    int frequency = kFrequency;
    int channels = kChannels;
    Uint16 format = AUDIO_S16SYS;
    uint64_t frame = 0;
    std::vector<Channel> slots;  // one per mixer channel
    // One per channel, read by the audio thread: allocated once for kMaxChannels, so that growing
    // slots never moves what that thread reads.
    std::unique_ptr<audio::ChannelShape[]> shapes;
    std::unique_ptr<audio::Limiter> limiter;
    std::unique_ptr<audio::Leveller> leveller;
    std::vector<float> levelSum;  // the levelled channels' sum of one buffer
    audio::LevelBus bus;          // audio thread only
    audio::OutputFade outputFade;
    std::atomic<float> duckTarget{1};
    std::vector<ChunkEntry> retired;  // freed once no fading channel plays them
    std::unordered_map<uint64_t, SourceState> sources;
    std::unordered_map<std::string, ChunkEntry> chunks;  // by clip name
    std::vector<std::pair<std::string, float>> expected;  // name, length
    bool sorted = false;  // expected holds what is to be made, in order
    std::shared_ptr<Making> making;
    std::thread maker;
    int madeOnDemand = 0;
    uint32_t takes = 0;  // the next take of a clip that has several
    std::vector<engine::Component*> scratch;
};

} // namespace sdl
