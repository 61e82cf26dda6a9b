// The fart bar's own arithmetic: the rate step, the fill tick, the warning, the drain and the
// hold's lowering.
#include "level/fart_bar.h"

#include <algorithm>

void FartBar::IncreaseRate() {
    // Both divisions in single precision, as the rate table assumes (27.000002 at 9).
    float steps = 100.0f / someValue;
    increaseBy = fartSize / steps;
    someValue = someValue + 1;
}

void FartBar::FillTick() {
    invokeIsRepeating = true;
    fartProgress = fartProgress + increaseBy;
    if (fartProgress > fartProgressBar->maxValue) fartProgress = fartProgressBar->maxValue;
}

bool FartBar::AboutToBlow() const {
    const float shown = Shown();
    return shown > kAboutToBlow && shown < fartProgressBar->maxValue && !holdFartAudioSource->isPlaying();
}

void FartBar::Warn() {
    aboutToBlowAudioSource->Play();
    aboutToBlow->SetActive(true);
    holdFartAudioSource->Play();
}

void FartBar::ClearWarning() {
    aboutToBlow->SetActive(false);
    aboutToBlowAudioSource->Stop();
}

void FartBar::Drain(float amount) {
    fartProgress = std::max(0.0f, fartProgress - amount);
    Show(fartProgress);
}

void FartBar::TakeHold() {
    if (holdFartStarted) {
        const float value = std::max(0.0f, holdFartTargetValue);
        fartProgress = value;
        Show(value);
    }
    holdFartStarted = false;
}

void FartBar::BeginHold() {
    holdFartStarted = true;
    invokeIsRepeating = false;
}

void FartBar::HoldAt(float startValue, float elapsed) {
    float value = startValue + (holdFartTargetValue - startValue) * std::min(1.0f, elapsed / kHoldDuration);
    if (value < 0) value = 0;
    fartProgress = value;
    Show(value);
}
