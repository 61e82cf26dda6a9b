// Level 4's toilet character falling silent: the end of play and a special taking over (the
// ultra fart, the bird) both stop the one acting now. A file of its own, below the chapters that
// call it, so that the watch cycle, detection and game over do not call round in a circle.
#include "level/level_controller.h"

void LevelController::QuietTheToiletCharacter() {
    const size_t i = static_cast<size_t>(toiletCharIndex);
    toiletCharsAudioSource[i]->Pause();
    toiletCharAnims[i]->SetBool("DoAnticipation", false);
    toiletCharAnims[i]->SetBool("DoFart", false);
}
