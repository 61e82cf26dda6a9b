// The waitress's walk: where she watches the player from as she sets off and as she passes him.
#include "onlookers/waitress.h"

#include "engine/log.h"

using namespace engine;

namespace {
constexpr float kRowEndMargin = 100;  // this close beyond an outer customer, a walk starts at the row's end
constexpr float kArrival = 1;         // closer than this is there
constexpr float kWatchMargin = 20;    // she watches once this far past an outer customer
} // namespace

void Waitress::SetOff(const Row& row) {
    const float x = waitressObj->localPosition.x;
    if (targetPos.x < x) {
        Log::Info("MoveLeft");
        animator->SetTrigger("MoveLeft");
        movingRight = false;
        if (row.seat < x) waitressWatching = true;
        if (x >= row.right + kRowEndMargin) {
            waitressWatching = false;
            wasAtExtremePos = true;
        }
    } else {
        Log::Info("MoveRight");
        animator->SetTrigger("MoveRight");
        movingRight = true;
        if (x < row.seat) waitressWatching = true;
        if (x <= row.left + kRowEndMargin) {
            waitressWatching = false;
            wasAtExtremePos = true;
        }
    }
    moveWaitress = true;
}

bool Waitress::Walk(float step, const Row& row) {
    if (!moveWaitress) return false;
    Transform& w = *waitressObj;
    w.localPosition = Vector3::MoveTowards(w.localPosition, targetPos, step);
    const float x = w.localPosition.x;
    if (waitressWatching) {
        if (movingRight ? x > row.seat : x < row.seat) waitressWatching = false;
    } else if (wasAtExtremePos && (movingRight ? x > row.left + kWatchMargin : x < row.right - kWatchMargin)) {
        wasAtExtremePos = false;
        waitressWatching = true;
    }
    if (!(Vector3::Distance(w.localPosition, targetPos) < kArrival)) return false;
    moveWaitress = false;
    waitressWatching = false;
    w.localPosition = targetPos;
    if (targetPos.x == row.seat)
        waitressWatching = true;  // she waits next to the player and watches
    else
        meter->gameObject().SetActive(false);
    animator->SetBool("Wait", true);
    return true;
}

bool Waitress::FollowWatch() {
    GameObject& shown = meter->gameObject();
    if (waitressWatching && !shown.activeSelf()) {
        shown.SetActive(true);
        return true;
    }
    if (!waitressWatching && shown.activeSelf()) shown.SetActive(false);
    return false;
}
