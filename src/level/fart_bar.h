// The fart bar: the pressure that builds up in the player, its fill rate that grows through
// the play, and what shows of it (the slider, the about-to-blow warning, the timer text). It
// does its own arithmetic (a rate step, a fill tick, a drain, a hold's lowering); the level
// controller decides when, with its timed fill and its routines (filling.cpp).
#pragma once
#include <vector>

#include "core/global.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

// Owned by the level controller (its `fartBar`); lives as long as the level.
struct FartBar {
    // Past this fill (of the bar's 300) the player is about to blow: the warning shows. The
    // window's danger glow and the flashing fill start here too.
    static constexpr float kAboutToBlow = 235;
    static constexpr float kHoldDuration = 5;  // a hold lowers the bar to half in this many seconds

    engine::Slider* fartProgressBar = nullptr;
    float fartProgress = 0;
    float increaseBy = 0;   // the fill of one tick
    float decreaseBy = 50;  // what a push lets out per tick
    float someValue = 5;    // the rate step counter: the fill rate grows with it every 30 s
    float fartSize = 300;
    FartType farts = FartType::SMALL;
    bool invokeIsRepeating = false;  // the fill tick is running
    engine::RoutineHandle fillIncomingBarCoroutine;
    bool currentFartCompleted = false;
    bool holdFartStarted = false;
    float holdFartTargetValue = 0;
    engine::GameObject* aboutToBlow = nullptr;
    engine::AudioSource* aboutToBlowAudioSource = nullptr;
    engine::AudioSource* holdFartAudioSource = nullptr;
    engine::TextMesh* fartProgressTimerText = nullptr;
    engine::CanvasGroup* pressureBar = nullptr;

    // The value shown (the slider's), which follows fartProgress.
    float Shown() const { return fartProgressBar->value(); }
    void Show(float value) { fartProgressBar->SetValue(value); }
    // The rate step: the fill of a tick grows with the counter.
    void IncreaseRate();
    // One fill tick: the target grows by a tick's fill, up to the bar's maximum.
    void FillTick();
    // Shown at its maximum: the bar blows out.
    bool Full() const { return Shown() == fartProgressBar->maxValue; }
    // Shown past the threshold and not yet full, and not strained against already.
    bool AboutToBlow() const;
    // The warning: its sound, its sign and the strain sound (the player's pose is the controller's).
    void Warn();
    void ClearWarning();
    // Lets `amount` out, down to nothing, and shows it.
    void Drain(float amount);
    // A push takes a running (or, in levels 3-4, a finished) hold's whole effect at once.
    void TakeHold();
    // A hold begins: it lowers the bar, and the fill tick is off meanwhile.
    void BeginHold();
    // The hold's value `elapsed` seconds into it, from `startValue`; shown and made the target.
    void HoldAt(float startValue, float elapsed);
};
