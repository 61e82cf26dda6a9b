// Game over and the freeze that both endings share: the leaderboard report of an online
// play, the advert, the game-over panel with its two ways out, and Reset, which stops every
// control and timed step of play.
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "level/level_catalog.h"
#include "level/level_controller.h"
#include "services/ads_manager.h"
#include "services/google_play_games_manager.h"
#include "services/platform_services.h"

using namespace engine;

namespace {
constexpr float kPressureBarFade = 0.3f;
constexpr float kAdvertDelay = 0.5f;
} // namespace

void LevelController::GameOver() {
    // Two endings can meet in one play (a busting verdict still running when the bar blows
    // out, say); the play is lost once: one report, one advert, one set of listeners.
    if (gameOverRan) return;
    gameOverRan = true;

    if (GooglePlayGamesManager::isConnectedToGooglePlayServices)
        PlatformServices::GameServices().ReportScore(score, LevelNumbered(rules().level).leaderboard, [](bool) {});
    StartCoroutine("LoadAdvertisment", LoadAdvertisment());
    // Once the verdict (set just before) is heard out; a blast sounds it at its own end.
    if (!gameEndedAndMovePlayerUp) StartCoroutine(SoundGameOver(audioLength));
    Reset();
    gameOverPanel->SetActive(true);
    if (GameObject* again = gameOverPanel->Find("PlayAgainBtn"))
        if (auto* button = again->GetComponent<Button>())
            button->AddListener([this] {
                play.Leave(false);  // a pause in the very frame of the bust must not freeze the next play
                SceneManager::LoadScene(SceneManager::GetActiveSceneName());
            });
    if (GameObject* menu = gameOverPanel->Find("BackToMainMenuBtn"))
        if (auto* button = menu->GetComponent<Button>()) button->AddListener([this] { GoBackToMainMenu(); });
    Log::Info("Game Over");
}

void LevelController::SetGameOverPanelAside(const Transform& speaker) {
    constexpr float kAside = 560;  // the panel's centre from the screen's, on the 1920 x 1080 canvas
    const float side = speaker.position().x > transform().position().x ? -1.0f : 1.0f;
    for (auto& child : gameOverPanel->children()) {
        Vector3 at = child->transform().localPosition;
        at.x = side * kAside;
        child->transform().localPosition = at;
    }
}

LevelController::Routine LevelController::SoundGameOver(float after) {
    co_await WaitForSeconds(after);
    if (gameOverAudioClip) _audio->PlayOneShot(gameOverAudioClip);
}

LevelController::Routine LevelController::LoadAdvertisment() {
    co_await WaitForSeconds(kAdvertDelay);
    // No AdsManager (a scene started on its own) means no advert.
    if (rules().showsInterstitial)
        if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial();
}

void LevelController::Reset() {
    const LevelRules& r = rules();
    foodObj->SetActive(false);
    foodObjBtn->SetActive(false);
    fartBar.ClearWarning();
    if (r.hasWaitress) waitress.waitressWatching = false;

    pauseBtn->SetActive(false);
    pushBtn->gameObject().SetActive(false);
    holdBtn->gameObject().SetActive(false);
    if (Transform* display = scoreText->transform().parent()) display->gameObject().SetActive(false);
    StartCoroutine(FadeCanvasGroup(fartBar.pressureBar, fartBar.pressureBar->alpha, 0, kPressureBarFade));

    fartBar.invokeIsRepeating = false;
    gameOver = true;
    play.End();
    CancelInvoke("FillIncomingFartBar");
    CancelInvoke("IncreseFartRateByTIme");
    playerFarting = false;
    playerAnimController->SetTrigger("GetCaught");
    if (r.hasWaitress) {
        waitress.moveWaitress = false;
        StopCoroutine(kStartMoveWithDelay);
    }
    StopCoroutine(moveRandomHeadCoroutine);
    if (r.hasToiletCharacters) QuietTheToiletCharacter();  // the one acting at the end falls silent
    StopCoroutine(fartBar.fillIncomingBarCoroutine);

    fartBar.holdFartAudioSource->Stop();
    if (r.hasWaitress) fartInfoTextObj->SetActive(false);
    fartParticles->Stop();
    fartGasParticles->Stop();
    if (r.bubblesInsteadOfParticles) fartBubbleAnim->SetActive(false);
}
