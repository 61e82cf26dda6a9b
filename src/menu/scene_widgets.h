// Small components the scenes place on their objects, independent of any controller: an object
// that stays level with the player horizontally, a flickering light, and three components that
// do nothing but must exist because scenes and animations refer to them.
#pragma once
#include <vector>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/random.h"

// Keeps its object under the player horizontally, at its own height, on the plane z = 0. Runs
// after every per-frame update so that it sees where the player ended up in this frame.
class FolowParent : public engine::ComponentOf<FolowParent> {
public:
    engine::GameObject* player = nullptr;
    void LateUpdate() override;
    const char* TypeName() const override { return "FolowParent"; }
};

// Makes a light flicker: its intensity is three times the mean of a sliding window of random
// samples, so it rises from dark over the window's length and then wavers around 1.5.
class Flickering_Light : public engine::ComponentOf<Flickering_Light> {
public:
    engine::Light* flickerLight = nullptr;
    float flickerSpeed = 60;  // settable in the scene; the flicker does not use it
    std::vector<float> smoothing = std::vector<float>(40);

    void Start() override;
    void Update() override;
    const char* TypeName() const override { return "Flickering_Light"; }

private:
    // The light draws from a stream of its own, so that its flicker never shifts the random
    // numbers of a seeded play.
    float NextSample();
    engine::Random::State stream{};
};

// The voices of a scene's two onlookers. Its one operation does nothing.
class AudioManager : public engine::ComponentOf<AudioManager> {
public:
    engine::AudioSource* blackManAudio = nullptr;
    engine::AudioSource* ladyAudio = nullptr;
    const char* TypeName() const override { return "AudioManager"; }

private:
    void PlayAudio() {}
};

// The target of the animation event on the player's picture; the event needs nothing done.
class HandlePlayerAnimationEvent : public engine::ComponentOf<HandlePlayerAnimationEvent> {
public:
    void EventTriggered() {}
    const char* TypeName() const override { return "HandlePlayerAnimationEvent"; }
};

// The camera's pinch zoom. The game keeps its camera still, so both steps do nothing.
class PinchableZoom : public engine::ComponentOf<PinchableZoom> {
public:
    void Start() override {}
    void Update() override {}
    const char* TypeName() const override { return "PinchableZoom"; }
};
