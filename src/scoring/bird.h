// The bird of levels 3 and 4: it flies across between the two ends of its path, and tapping
// it calms the onlookers down (the level controller runs that).
#pragma once
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/object.h"

// Owned by the level controller of levels 3-4.
struct Bird {
    engine::GameObject* objectToMove = nullptr;
    bool startMove = false;
    // The ends of its path are its level's rules (birdDefaultPos on the left, birdTargetPos).
    engine::Vector3 targetPosToMoveObj;  // where this flight goes
    bool firstTimeBirdAppear = false;    // its tutorial is still to come
    engine::AudioSource* birdFlapAudioSource = nullptr;
    engine::AudioClip* birdClickedAudioClip = nullptr;

    // One frame of its flight, `step` units long; at the end it lands.
    void Fly(float step, engine::Vector3 home);
    // Its flight ends: it falls silent and waits off screen at `home` for the next one.
    void Land(engine::Vector3 home);
};
