// Where one play of a level stands: playing, in a special (the ultra fart, the bird's calming),
// over, or being left; and whether time stands still for a pause or a tutorial. It owns the
// engine's time scale and the Push and Hold controls' interactivity while the level runs: each
// is written in one place here, and everything else asks it.
#pragma once
#include <cstdint>

#include "engine/ui.h"

// Owned by the level controller (its `play`); lives as long as the level.
class PlayState {
public:
    enum class Phase : uint8_t { Playing, UltraFart, Calming, Over, Leaving };
    // What stands time still: the pause panel, or a tutorial waiting for the player.
    enum class Freeze : uint8_t { None, Paused, Tutorial };

    // The controls it rests and gives back (the scene's Push and Hold).
    void Bind(engine::Button* push, engine::Button* hold);

    Phase phase() const { return phase_; }
    // What holds time now; the pause panel first, when both a pause and a tutorial hold it.
    Freeze freeze() const { return paused_ ? Freeze::Paused : tutorial_ ? Freeze::Tutorial : Freeze::None; }
    bool TimeStands() const { return paused_ || tutorial_; }
    // The player may pause now: time runs (no pause or tutorial already holds it).
    bool CanPause() const { return !TimeStands(); }

    // A pause and a tutorial each hold time until their own end: a pause until Resume, a
    // tutorial until the player acts on it (a pause can come in the very frame a tutorial
    // begins, and the food can still be tapped under the pause panel). Time runs when neither holds.
    void Pause();
    void Resume();
    void BeginTutorial();
    void EndTutorial();
    // A special takes over (UltraFart or Calming): the controls rest until EndSpecial.
    void BeginSpecial(Phase special);
    void EndSpecial();  // back to play: the controls are usable again
    // The play has ended; the controls stay as they are (the end hides them), and so does
    // a pause begun in the very frame of the end.
    void End();
    // The level is being left (restart, menu): time runs so that the fade and the load do;
    // `restControls`: the controls rest during the fade.
    void Leave(bool restControls);
    // The level is gone: the next scene starts at full speed (the time scale outlives scenes).
    void Release();

private:
    void Hold(bool paused, bool tutorial);  // the one place that writes the time scale
    void SetControls(bool usable);      // the one place that writes the controls' interactivity
    Phase phase_ = Phase::Playing;
    bool paused_ = false;
    bool tutorial_ = false;
    engine::Button* push_ = nullptr;
    engine::Button* hold_ = nullptr;
};
