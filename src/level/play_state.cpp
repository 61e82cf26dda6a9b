// The play's state machine: each transition sets what it owns, the time scale and the controls.
#include "level/play_state.h"

#include "engine/engine.h"

using namespace engine;

void PlayState::Bind(Button* push, Button* hold) {
    push_ = push;
    hold_ = hold;
}

// Both flags are stored before the scale is worked out from them, so each caller passes on the one
// it leaves alone: Resume during a tutorial keeps tutorial_ true, and the scale stays 0.
void PlayState::Hold(bool paused, bool tutorial) {
    paused_ = paused;
    tutorial_ = tutorial;
    Time::SetTimeScale(TimeStands() ? 0.0f : 1.0f);
}

void PlayState::SetControls(bool usable) {
    if (push_) push_->interactable = usable;
    if (hold_) hold_->interactable = usable;
}

void PlayState::Pause() { Hold(true, tutorial_); }
void PlayState::Resume() { Hold(false, tutorial_); }
void PlayState::BeginTutorial() { Hold(paused_, true); }
void PlayState::EndTutorial() { Hold(paused_, false); }

void PlayState::BeginSpecial(Phase special) {
    phase_ = special;
    SetControls(false);
}

// Sets Playing whatever the phase was, Over included, so callers first make sure that the play has
// not ended.
void PlayState::EndSpecial() {
    phase_ = Phase::Playing;
    SetControls(true);
}

// Touches neither the hold flags nor the time scale.
void PlayState::End() { phase_ = Phase::Over; }

void PlayState::Leave(bool restControls) {
    phase_ = Phase::Leaving;
    Hold(false, false);
    if (restControls) SetControls(false);
}

void PlayState::Release() { Hold(false, false); }
