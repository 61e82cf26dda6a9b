// The movers: the waitress of levels 1-2, who walks the row of seats and watches the player as
// she passes him, and the bird of levels 3-4, who flies across and calms the onlookers when it
// is tapped. Their state lives here; the level controller moves them (level/frame_update.cpp)
// and runs what they do (level/waitress.cpp, level/food_and_bird.cpp).
#pragma once
#include <cstdint>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/object.h"
#include "onlookers/onlooker.h"

// The waitress is an onlooker too: her meter, lines and caption are her Onlooker parts.
// Owned by the level controller of levels 1-2.
struct Waitress : Onlooker {
    engine::Transform* waitressObj = nullptr;
    engine::Vector3 targetPos;  // where she is walking to (a seat's position)
    bool moveWaitress = false;
    bool movingRight = false;
    bool wasAtExtremePos = false;  // she set out from the end of the row: she watches only once past its customer
    bool waitressWatching = false;
    bool waitressCheck = false;  // her remark is running
    int32_t randomWaitressAudioIndex = 0;
    int32_t waitressbustedRandomAnimNo = 0;
};

// The bird of levels 3-4, flying between two ends of its path. Owned by the level controller.
struct Bird {
    engine::GameObject* objectToMove = nullptr;
    bool startMove = false;
    // The ends of its path are its level's rules (birdDefaultPos on the left, birdTargetPos).
    engine::Vector3 targetPosToMoveObj;  // where this flight goes
    bool firstTimeBirdAppear = false;    // its tutorial is still to come
    engine::AudioSource* birdFlapAudioSource = nullptr;
    engine::AudioClip* birdClickedAudioClip = nullptr;
};
