// The first-time tutorials: each freezes play until the player acts; a push running when one
// comes ends unscored, and its end lets time run, takes the overlay away and stores its key.
#include "engine/prefs.h"
#include "level/level_controller.h"

using namespace engine;

void LevelController::InterruptPushForTutorial(bool particles) {
    if (!playerFarting) return;
    if (particles) {
        fartParticles->Stop();
        fartGasParticles->Stop();
    }
    fartAudioSource->Stop();
    fartBar.aboutToBlowAudioSource->Stop();
    playerAnimController->enabled = true;
    playerAnimController->SetBool("IsFarting", false);
    playerFarting = false;
}

void LevelController::CloseTutorial(const char* key) {
    play.EndTutorial();
    foodObjBlocker->SetActive(false);
    if (foodObjBlockerBtn) foodObjBlockerBtn->SetActive(false);
    UICanvas->SetActive(true);
    PlayerPrefs::SetInt(key, 1);
}
