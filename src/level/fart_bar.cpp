// The fart bar: the growing fill rate, the fill tick and its animation, the about-to-blow
// warning, the blow-out, and the two routines of a hold period.
#include <algorithm>

#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr float kFillAnimationTime = 0.9f;
constexpr float kHoldDuration = 5;
} // namespace

void LevelController::ScheduleFilling() {
    // A lost or completed play never fills again, whoever asks.
    if (gameOver) return;
    InvokeRepeating("FillIncomingFartBar", &LevelController::FillIncomingFartBar, 0, 1);
}

void LevelController::IncreseFartRateByTIme() {
    // Both divisions in single precision, as the rate table assumes (27.000002 at 9).
    float steps = 100.0f / fartBar.someValue;
    fartBar.increaseBy = fartBar.fartSize / steps;
    fartBar.someValue = fartBar.someValue + 1;
}

void LevelController::FillIncomingFartBar() {
    fartBar.invokeIsRepeating = true;
    fartBar.fartProgress = fartBar.fartProgress + fartBar.increaseBy;
    if (fartBar.fartProgress > fartBar.fartProgressBar->maxValue)
        fartBar.fartProgress = fartBar.fartProgressBar->maxValue;
    // The previous animation is left alone: 0.9 s of animation in a 1 s period never overlap.
    fartBar.fillIncomingBarCoroutine =
        StartCoroutine(AnimateIncomingBar(fartBar.fartProgressBar->value(), fartBar.fartProgress));
}

LevelController::Routine LevelController::AnimateIncomingBar(float start, float end) {
    const float began = Time::time();
    for (;;) {
        float k = (Time::time() - began) / kFillAnimationTime;
        fartBar.fartProgressBar->SetValue(start + (end - start) * Clamp01(k));
        if (k < 1 && !playerFarting)
            co_await WaitForEndOfFrame();
        else
            break;
    }
    fartBar.fartProgressBar->SetValue(end);
    const float shown = fartBar.fartProgressBar->value();
    if (shown == fartBar.fartProgressBar->maxValue) {
        BlowOut();
        co_return;
    }
    if (shown > FartBar::kAboutToBlow && shown < fartBar.fartProgressBar->maxValue &&
        !fartBar.holdFartAudioSource->isPlaying()) {
        fartBar.aboutToBlowAudioSource->Play();
        fartBar.aboutToBlow->SetActive(true);
        playerAnimController->SetBool("HoldFart", true);
        fartBar.holdFartAudioSource->Play();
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
    StartCoroutine("DoFartBlast", DoFartBlast());
}

void LevelController::SetImagesOnHold(bool enabled) {
    if (!rules().imagesHiddenOnHold) return;
    for (Image* image : imagesToDisableOnHold) image->enabled = enabled;
}

LevelController::Routine LevelController::DecreaseFartBar() {
    const float startValue = fartBar.fartProgressBar->value();
    float elapsed = 0;
    fartBar.holdFartTargetValue = fartBar.fartProgressBar->value() * 0.5f;
    while (fartBar.holdFartStarted && !gameOver && elapsed <= kHoldDuration) {
        float value = startValue + (fartBar.holdFartTargetValue - startValue) * std::min(1.0f, elapsed / kHoldDuration);
        if (value < 0) value = 0;
        fartBar.fartProgress = value;
        fartBar.fartProgressBar->SetValue(value);
        co_await NextFrame();
        elapsed = elapsed + Time::deltaTime();
    }
}

LevelController::Routine LevelController::ReActiveFillingFartBar() {
    // The end of play freezes the hold where it stands.
    co_await CancelIf<&LevelController::gameOver>(this);
    co_await WaitForSeconds(kHoldDuration);
    if (rules().holdPeriodClearsHold) fartBar.holdFartStarted = false;
    if (!gameOver && !fartBar.invokeIsRepeating) ScheduleFilling();
    playerAnimController->SetBool("HoldFart", false);
    SetImagesOnHold(true);
    fartBar.holdFartAudioSource->Stop();
}
