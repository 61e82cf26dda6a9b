// The ant on the menu page: it turns toward its next waypoint, walks there, turns again, and
// stops for good at the last one. The walk compares local positions and the turn uses world
// positions, so the scene keeps the ant and its waypoints under one parent.
#include <cmath>

#include "engine/engine.h"
#include "engine/portable_math.h"
#include "menu/start_menu.h"

using namespace engine;

namespace {
constexpr float kAntSpeed = 80;          // local units per second
constexpr float kTurnRate = 120;         // the slerp factor per second; a turn ends in one frame at 120 fps or fewer
constexpr float kArrived = 0.0001f;      // squared distance, and summed squared angle differences
constexpr float kDegreesPerRadian = 57.29578f;

// Sets a transform's world rotation.
void SetRotation(Transform& t, Quaternion world) {
    Transform* parent = t.parent();
    t.localRotation = parent ? Quaternion::Inverse(parent->rotation()) * world : world;
}

// The difference of two angles in degrees, the short way round the circle: 359.99 and 0.01
// are 0.02 apart, not 359.98.
float AngleBetween(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
} // namespace

void StartMenu::ChangeDir(Vector3 worldPos) {
    const Vector3 from = antObj->position();
    const float angle = static_cast<float>(portable::Atan2(worldPos.y - from.y, worldPos.x - from.x));
    // The ant's picture faces up (+y) at rotation 0.
    targetRotation = Quaternion::AngleAxis(angle * kDegreesPerRadian - 90, Vector3::Forward());
    rotateObj = true;
}

void StartMenu::Update() {
    if (standsAside || !antObj) return;
    if (moveAnt) WalkAnt();
    if (rotateObj) TurnAnt();
}

void StartMenu::WalkAnt() {
    if (waypointNumber < 0 || waypointNumber >= static_cast<int>(wayPoints.size())) {
        moveAnt = false;
        return;
    }
    Transform& ant = *antObj;
    const Vector3 destination = wayPoints[static_cast<size_t>(waypointNumber)]->localPosition;
    ant.localPosition = Vector3::MoveTowards(ant.localPosition, destination, kAntSpeed * Time::deltaTime());
    if ((ant.localPosition - destination).SqrMagnitude() >= kArrived) return;

    moveAnt = false;
    ++waypointNumber;
    if (waypointNumber == static_cast<int>(wayPoints.size())) {
        waypointNumber = 0;  // the path is done: the ant stays where it is
        return;
    }
    ChangeDir(wayPoints[static_cast<size_t>(waypointNumber)]->position());
}

void StartMenu::TurnAnt() {
    Transform& ant = *antObj;
    const float factor = std::fmin(Time::deltaTime() * kTurnRate, 1.0f);
    SetRotation(ant, Quaternion::Slerp(ant.rotation(), targetRotation, factor));

    const Vector3 now = ant.rotation().EulerAngles();
    const Vector3 target = targetRotation.EulerAngles();
    const float dx = AngleBetween(now.x, target.x);
    const float dy = AngleBetween(now.y, target.y);
    const float dz = AngleBetween(now.z, target.z);
    if (dx * dx + dy * dy + dz * dz < kArrived) {
        moveAnt = true;
        rotateObj = false;
    }
}
