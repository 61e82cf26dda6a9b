// The fart bar: the growing fill rate, the fill tick and its animation, the about-to-blow
// warning, the blow-out, and the two routines of a hold period.
#include <algorithm>

#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr float kFillAnimationTime = 0.9f;
constexpr float kAboutToBlow = 235;
constexpr float kHoldDuration = 5;
} // namespace

void LevelController::ScheduleFilling() {
    InvokeRepeating("FillIncomingFartBar", &LevelController::FillIncomingFartBar, 0, 1);
}

void LevelController::IncreseFartRateByTIme() {
    // Both divisions in single precision, as the rate table assumes (27.000002 at 9).
    float steps = 100.0f / someValue;
    increaseBy = fartSize / steps;
    someValue = someValue + 1;
}

void LevelController::FillIncomingFartBar() {
    invokeIsRepeating = true;
    fartProgress = fartProgress + increaseBy;
    if (fartProgress > fartProgressBar->maxValue) fartProgress = fartProgressBar->maxValue;
    // The previous animation is left alone: 0.9 s of animation in a 1 s period never overlap.
    fillIncomingBarCoroutine = StartCoroutine(AnimateIncomingBar(fartProgressBar->value(), fartProgress));
}

LevelController::Routine LevelController::AnimateIncomingBar(float start, float end) {
    const float began = Time::time();
    for (;;) {
        float k = (Time::time() - began) / kFillAnimationTime;
        fartProgressBar->SetValue(start + (end - start) * Clamp01(k));
        if (k < 1 && !playerFarting)
            co_await WaitForEndOfFrame();
        else
            break;
    }
    fartProgressBar->SetValue(end);
    const float shown = fartProgressBar->value();
    if (shown == fartProgressBar->maxValue) {
        BlowOut();
        co_return;
    }
    if (shown > kAboutToBlow && shown < fartProgressBar->maxValue && !holdFartAudioSource->isPlaying()) {
        aboutToBlowAudioSource->Play();
        aboutToBlow->SetActive(true);
        playerAnimController->SetBool("HoldFart", true);
        holdFartAudioSource->Play();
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
    const float startValue = fartProgressBar->value();
    float elapsed = 0;
    holdFartTargetValue = fartProgressBar->value() * 0.5f;
    while (holdFartStarted && !gameOver && elapsed <= kHoldDuration) {
        float value = startValue + (holdFartTargetValue - startValue) * std::min(1.0f, elapsed / kHoldDuration);
        if (value < 0) value = 0;
        fartProgress = value;
        fartProgressBar->SetValue(value);
        co_await NextFrame();
        elapsed = elapsed + Time::deltaTime();
    }
}

LevelController::Routine LevelController::ReActiveFillingFartBar() {
    co_await WaitForSeconds(kHoldDuration);
    if (rules().holdPeriodClearsHold) holdFartStarted = false;
    if (!gameOver && !invokeIsRepeating) ScheduleFilling();
    playerAnimController->SetBool("HoldFart", false);
    SetImagesOnHold(true);
    holdFartAudioSource->Stop();
}
