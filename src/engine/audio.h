// Sound clips and sources. The state is exact without any output: playback positions advance
// on unscaled time (sound keeps playing while the game is paused unless the game pauses the
// source) and a clip ends at its length unless it loops. The front end plays from this state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

// A named clip of a known length. Clips live for the whole process (see AudioClip::Get).
struct AudioClip {
    std::string name;
    float length = 0;
    // The clip of that name, created on first use; a later call may set its length.
    static AudioClip* Get(std::string_view name, float length = -1);
};

class AudioSource : public ComponentOf<AudioSource> {
public:
    struct OneShot {
        AudioClip* clip;
        float position;
        uint32_t serial;
    };

    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1;

    // Setting `clip` takes effect from the new clip's start: its playback position reads 0,
    // un-pausing plays it from there, and a source that was playing goes on with it.
    void Play();                       // from the start of `clip`
    void PlayOneShot(AudioClip* oneShot);
    void Pause();
    void UnPause();
    void Stop();                       // also cuts the one-shots
    // Playing the clip or any one-shot (a paused source is not playing).
    bool isPlaying() const { return (playing && !paused) || (!paused && !oneShots.empty()); }
    bool clipPlaying() const { return playing && !paused; }
    bool isPaused() const { return paused; }
    // Playback position of the clip, seconds (0 for a clip set since the source last played).
    float time() const { return clip == positionClip ? position : 0; }
    void SetTime(float t) {
        position = t;
        positionClip = clip;
    }
    const std::vector<OneShot>& activeOneShots() const { return oneShots; }
    // Changes whenever the clip is (re)started, so a player of this state knows to restart.
    uint32_t playSerial() const { return serial; }

    void Advance(float unscaledDt);
    static void AdvanceAll(float unscaledDt);

    const char* TypeName() const override { return "AudioSource"; }

private:
    void TakeNewClip();

    bool playing = false;
    bool paused = false;
    float position = 0;
    const AudioClip* positionClip = nullptr;  // the clip that `position` belongs to
    uint32_t serial = 0;
    std::vector<OneShot> oneShots;
};

} // namespace engine
