// Clip table and sound-source playback state.
#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace engine {
namespace {
std::vector<AudioSource*>& Sources() {
    // Holds raw pointers, so every constructor must add its source and the destructor must remove
    // it, or AdvanceAll would follow a dangling pointer.
    static std::vector<AudioSource*> sources;
    return sources;
}
uint32_t NextSerial() {
    // Clips and one-shots of all sources draw from this counter. The first number is 1, so a
    // source's serial of 0 means its clip has not been started.
    static uint32_t serial = 0;
    return ++serial;
}
} // namespace

AudioClip* AudioClip::Get(std::string_view name, float length) {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    auto it = clips.find(name);
    if (it == clips.end()) {
        auto clip = std::make_unique<AudioClip>();
        clip->name = std::string(name);
        it = clips.emplace(clip->name, std::move(clip)).first;
    }
    // The default of -1 keeps the known length. A clip whose length was not given has 0 and ends
    // at its first Advance.
    if (length >= 0) it->second->length = length;
    return it->second.get();
}

AudioSource::AudioSource() { Sources().push_back(this); }
// A copy takes the settings but not the playback state, so it starts out stopped with no
// one-shots.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip(other.clip), loop(other.loop), volume(other.volume) {
    Sources().push_back(this);
}
AudioSource::~AudioSource() {
    auto& s = Sources();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void AudioSource::Play() {
    // Without a clip this leaves the source stopped, yet still rewinds and takes a new serial.
    playing = clip != nullptr;
    paused = false;
    position = 0;
    positionClip = clip;
    serial = NextSerial();
}

// A clip set while the source was paused or playing: the old clip's position means nothing to
// the new one, and whoever plays this state must start the new clip afresh.
void AudioSource::TakeNewClip() {
    if (clip == positionClip) return;
    position = 0;
    positionClip = clip;
    // A stopped source keeps its serial, as nothing restarts.
    if (playing) serial = NextSerial();
    if (!clip) playing = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot) {
    if (!oneShot) return;
    // This also resumes a main clip that was paused.
    paused = false;
    oneShots.push_back({oneShot, 0, NextSerial()});
}

void AudioSource::Pause() {
    // An idle source ignores the call, so isPaused stays false.
    if (playing || !oneShots.empty()) paused = true;
}

void AudioSource::UnPause() {
    // Advance returns early while paused, so a clip swapped in meanwhile is picked up here.
    TakeNewClip();
    paused = false;
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
    position = 0;
    oneShots.clear();
}

void AudioSource::Advance(float dt) {
    if (paused) return;
    TakeNewClip();
    if (playing && clip) {
        position += dt;
        if (position >= clip->length) {
            if (loop && clip->length > 0) {
                // Keeps the overshoot: with length 2, position 1.9 and dt 0.3, 2.2 wraps to 0.2.
                // The length check above avoids fmod by zero, and the serial stays, as a loop is
                // no restart.
                position = std::fmod(position, clip->length);
            } else {
                playing = false;
                position = 0;
            }
        }
    }
    if (!oneShots.empty()) {
        for (auto& shot : oneShots) shot.position += dt;
        oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(),
                                      [](const OneShot& s) { return s.position >= s.clip->length; }),
                       oneShots.end());
    }
}

void AudioSource::AdvanceAll(float dt) {
    for (AudioSource* s : Sources()) s->Advance(dt);
}

} // namespace engine
