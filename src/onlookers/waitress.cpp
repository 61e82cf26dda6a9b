// The waitress's patrol of levels 1 and 2: she walks from seat to seat, turning toward her
// destination, and waits a moment at each. Her remarks and verdicts come with the
// onlookers' reactions.
#include "engine/random.h"
#include "level/level_controller.h"

using namespace engine;

void LevelController::SetupWaitress() {
    movingRight = targetPos.x > waitressObj->localPosition.x;
    waitressAnimController->SetBool("Wait", false);
    waitressAnimController->SetTrigger(movingRight ? "MoveRight" : "MoveLeft");
    moveWaitress = true;
}

LevelController::Routine LevelController::StartMoveWithDelay() {
    co_await WaitForSeconds(2);
    if (gameOver) co_return;
    const float x = waitressObj->localPosition.x;
    wasAtExtremePos = x < characters[1]->localPosition.x || x > characters[3]->localPosition.x;
    int index = Random::Range(0, static_cast<int>(characters.size()));
    targetPos = characters[static_cast<size_t>(index)]->localPosition;
    if (rules().waitressSeatUsesOwnHeight) {
        targetPos.y = waitressObj->localPosition.y;
        targetPos.z = waitressObj->localPosition.z;
    }
    SetupWaitress();
}
