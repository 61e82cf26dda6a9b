// The bird's flight.
#include "scoring/bird.h"

using namespace engine;

namespace {
constexpr float kArrival = 1;  // closer than this is there
} // namespace

void Bird::Fly(float step, Vector3 home) {
    if (!startMove) return;
    Transform& flyer = objectToMove->transform();
    flyer.localPosition = Vector3::MoveTowards(flyer.localPosition, targetPosToMoveObj, step);
    // Tested after the move, so the frame that arrives also lands; at exactly 1 unit away the bird
    // flies on.
    if (Vector3::Distance(flyer.localPosition, targetPosToMoveObj) < kArrival) Land(home);
}

void Bird::Land(Vector3 home) {
    // With this false, later Fly calls return at once and the bird stays at home.
    startMove = false;
    birdFlapAudioSource->Stop();
    objectToMove->transform().localPosition = home;
}
