// The end of a play and what scores. For now: game over freezes the play and shows its
// panel, and the blast speeds the player's picture up after 1.5 s. Scoring, the ultra fart,
// food and bird come with the scoring and distractions.
#include "engine/log.h"
#include "level/level_controller.h"

using namespace engine;

void LevelController::GameOver() {
    gameOver = true;
    CancelInvoke("FillIncomingFartBar");
    CancelInvoke("IncreseFartRateByTIme");
    StopCoroutine(moveRandomHeadCoroutine);
    pushBtn->gameObject().SetActive(false);
    holdBtn->gameObject().SetActive(false);
    gameOverPanel->SetActive(true);
    Log::Info("Game Over");
}

LevelController::Routine LevelController::DoFartBlast() {
    co_await WaitForSeconds(1.5f);
    multipleValue = rules().level == 4 ? 2500 : 1500;
}

void LevelController::ReleaseScore(bool /*isUltraFartMove*/) {}
void LevelController::ActivateUltraFartMove() {}
void LevelController::ShowFoodAfterDelay() {}
void LevelController::ShowBirdAfterDelay() {}
LevelController::Routine LevelController::ShowBird() { co_return; }
