// The fart bar: the pressure that builds up in the player, its fill rate that grows through
// the play, and what shows of it (the slider, the about-to-blow warning, the timer text). Its
// rules are the level controller's (fart_bar.cpp, push_hold.cpp); this is its state.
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
};
