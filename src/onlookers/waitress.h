// The waitress of levels 1 and 2: an onlooker who walks the row of seats. She watches the
// player as she walks towards him and stops once past him, and waits at each seat before
// setting off for the next; her meter, lines and caption are her Onlooker parts.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "onlookers/onlooker.h"

// Where the row's people sit, as local x coordinates: the waitress's walk and watch follow them.
struct Row {
    float left;   // the left customer
    float seat;   // the player's seat
    float right;  // the right customer
    // The row of a scene's seats: entries 1, 2 and 3 of its `characters`.
    static Row Of(const std::vector<engine::Transform*>& characters) {
        return {characters[1]->localPosition.x, characters[2]->localPosition.x, characters[3]->localPosition.x};
    }
};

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

    // Sets off for targetPos: turns her that way, and says whether she watches the player from
    // the start (walking towards him, unless she sets out from beyond an outer customer).
    void SetOff(const Row& row);
    // One frame of her walk, `step` units long: moves her, starts and ends her watch as she
    // passes the player. True when she arrived this frame: then she waits at the seat (and
    // watches on if it is the player's), and a pause before the next walk is due.
    bool Walk(float step, const Row& row);
    // Her meter shows while she watches; true when it has just come up (a warning is due).
    bool FollowWatch();
};
