// The play's state machine: each transition sets what it owns, the time scale and the controls.
#include "level/play_state.h"

#include "engine/engine.h"

using namespace engine;

void PlayState::Bind(Button* push, Button* hold) {
    push_ = push;
    hold_ = hold;
}

void PlayState::SetFreeze(Freeze freeze) {
    freeze_ = freeze;
    Time::SetTimeScale(freeze_ == Freeze::None ? 1.0f : 0.0f);
}

void PlayState::SetControls(bool usable) {
    if (push_) push_->interactable = usable;
    if (hold_) hold_->interactable = usable;
}

// Each of these says what holds time from now on, whatever held it before: a tutorial's end
// lets time run even under the pause panel, and a resume ends a tutorial's freeze too.
void PlayState::Pause() { SetFreeze(Freeze::Paused); }
void PlayState::Resume() { SetFreeze(Freeze::None); }
void PlayState::BeginTutorial() { SetFreeze(Freeze::Tutorial); }
void PlayState::EndTutorial() { SetFreeze(Freeze::None); }

void PlayState::BeginSpecial(Phase special) {
    phase_ = special;
    SetControls(false);
}

void PlayState::EndSpecial() {
    phase_ = Phase::Playing;
    SetControls(true);
}

void PlayState::End() { phase_ = Phase::Over; }

void PlayState::Leave(bool restControls) {
    phase_ = Phase::Leaving;
    SetFreeze(Freeze::None);
    if (restControls) SetControls(false);
}

void PlayState::Release() { SetFreeze(Freeze::None); }
