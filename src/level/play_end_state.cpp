// What simulate sees of scoring, the specials and the end of play: the praise pictures, the
// end-of-play move, the player's picture, the tutorial flags, the bird and the floating texts.
#include "level/level_controller.h"
#include "scoring/move_up_and_fade.h"

using namespace engine;

namespace {
// The turn about the screen's z axis in degrees, from -180 to 180.
float ZDegrees(Quaternion q) {
    float z = q.EulerAngles().z;
    return z > 180 ? z - 360 : z;
}
void WritePosition(JsonWriter& out, Vector3 p) { out.Field("x", p.x).Field("y", p.y).Field("z", p.z); }
} // namespace

void LevelController::WritePlayEndState(JsonWriter& out) const {
    const LevelRules& r = rules();
    out.Field("greatTextAnim", greatTextAnim->activeSelf()).Field("amazingTextAnim", amazingTextAnim->activeSelf());
    out.Field("gameEndedAndMovePlayerUp", gameEndedAndMovePlayerUp).Field("multipleValue", multipleValue);
    if (playerObj) {
        out.Key("player").BeginObject();
        WritePosition(out, playerObj->localPosition);
        out.Field("rotation", ZDegrees(playerObj->localRotation));
        out.EndObject();
    }
    if (r.hasWaitress)
        out.Field("firstTimeFoodAppear", firstTimeFoodAppear).Field("firstTimeRawFoodAppear", firstTimeRawFoodAppear);
    if (r.hasBird) {
        out.Field("firstTimeBirdAppear", bird.firstTimeBirdAppear);
        out.Key("bird").BeginObject();
        WritePosition(out, bird.objectToMove->transform().localPosition);
        out.Field("active", bird.objectToMove->activeSelf());
        out.EndObject();
    }
    int floating = 0;
    for (auto& child : scoreTextPrefabParent->gameObject().children())
        if (!child->destroyPending && child->GetComponent<MoveUpAndFade>()) ++floating;
    out.Field("floatingTexts", floating);
    out.Field("pressureBarAlpha", fartBar.pressureBar->alpha);
}
