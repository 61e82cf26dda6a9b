// When the fart bar fills and holds: the rate step and the fill tick on their timers, the fill
// animation and what it finds at its end (the about-to-blow warning, the blow-out), and the two
// routines of a hold period. The bar's arithmetic is its own (fart_bar.h).
#include "level/level_controller.h"
#include "services/game_bumps.h"

using namespace engine;

namespace {
constexpr float kFillAnimationTime = 0.9f;
} // namespace

void LevelController::ScheduleFilling() {
    // A lost or completed play never fills again, whoever asks.
    if (gameOver) return;
    InvokeRepeating("FillIncomingFartBar", &LevelController::FillIncomingFartBar, 0, 1);
}

void LevelController::IncreseFartRateByTIme() { fartBar.IncreaseRate(); }

void LevelController::FillIncomingFartBar() {
    fartBar.FillTick();
    // The previous animation is left alone: 0.9 s of animation in a 1 s period never overlap.
    fartBar.fillIncomingBarCoroutine = StartCoroutine(AnimateIncomingBar(fartBar.Shown(), fartBar.fartProgress));
}

LevelController::Routine LevelController::AnimateIncomingBar(float start, float end) {
    const float began = Time::time();
    for (;;) {
        float k = (Time::time() - began) / kFillAnimationTime;
        fartBar.Show(start + (end - start) * Clamp01(k));
        if (k < 1 && !playerFarting)
            co_await WaitForEndOfFrame();
        else
            break;
    }
    fartBar.Show(end);
    if (fartBar.Full()) {
        BlowOut();
        co_return;
    }
    if (fartBar.AboutToBlow()) {
        fartBar.Warn();
        playerAnimController->SetBool("HoldFart", true);
        SetImagesOnHold(false);
    }
}

void LevelController::BlowOut() {
    for (Onlooker& who : onlookers)
        if (who.animator) who.animator->enabled = false;
    if (waitress.animator) waitress.animator->enabled = false;
    gameEndedAndMovePlayerUp = true;
    playerAnimController->enabled = false;
    if (rules().gameOverFigure) {
        Transform* normal = PlayerPicture();
        playerObj = &charcterWhenGameOver->transform();
        charcterWhenGameOver->SetActive(true);
        normal->gameObject().SetActive(false);
    }
    GameOver();
    // Not caught by anyone: blown out, and the panel says so.
    if (Transform* title = gameOverPanel->transform().Find("Title"))
        if (auto* text = title->gameObject().GetComponent<Text>()) text->text = "Blown out!";
    bumps::BlowOut();
    StartCoroutine("DoFartBlast", DoFartBlast());
}

void LevelController::SetImagesOnHold(bool enabled) {
    if (!rules().imagesHiddenOnHold) return;
    for (Image* image : imagesToDisableOnHold) image->enabled = enabled;
}

LevelController::Routine LevelController::DecreaseFartBar() {
    const float startValue = fartBar.Shown();
    float elapsed = 0;
    fartBar.holdFartTargetValue = fartBar.Shown() * 0.5f;
    while (fartBar.holdFartStarted && !gameOver && elapsed <= FartBar::kHoldDuration) {
        fartBar.HoldAt(startValue, elapsed);
        co_await NextFrame();
        elapsed = elapsed + Time::deltaTime();
    }
}

LevelController::Routine LevelController::ReActiveFillingFartBar() {
    // The end of play freezes the hold where it stands.
    co_await CancelIf<&LevelController::gameOver>(this);
    co_await WaitForSeconds(FartBar::kHoldDuration);
    if (rules().holdPeriodClearsHold) fartBar.holdFartStarted = false;
    if (!gameOver && !fartBar.invokeIsRepeating) ScheduleFilling();
    playerAnimController->SetBool("HoldFart", false);
    SetImagesOnHold(true);
    fartBar.holdFartAudioSource->Stop();
}
