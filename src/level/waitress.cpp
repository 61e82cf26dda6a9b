// The waitress of levels 1 and 2: where she walks next and whether she watches the player as
// she sets off (the frame update moves her and follows her watch as she passes him), and what
// she does when she sees him farting (a remark that stops her) or busts him (a verdict).
#include "engine/random.h"
#include "level/level_controller.h"
#include "onlookers/character_caption.h"
#include "services/game_bumps.h"

using namespace engine;

namespace {
constexpr float kWaitAtSeat = 3;      // seconds she stands at a destination
constexpr float kCaughtFor = 1.5f;    // the player's caught look
constexpr int32_t kFirstVerdict = 6;  // her verdict clips follow her six remarks

} // namespace

// Begins a walk to `targetPos` (her own rules of watching as she sets off: waitress.h).
void LevelController::SetupWaitress() { waitress.SetOff(Row::Of(characters)); }

// Started by name on each arrival and not guarded: a remark that ends while she stands at a
// seat sets her walking, she arrives again at once and a second one starts; both then pick
// a destination in turn, and the later pick is where she goes.
LevelController::Routine LevelController::StartMoveWithDelay() {
    co_await WaitForSeconds(kWaitAtSeat);
    waitress.meter->gameObject().SetActive(false);
    waitress.waitressWatching = false;
    const float x = waitress.waitressObj->localPosition.x;
    do {
        const int i = Random::Range(0, static_cast<int>(characters.size()));
        waitress.targetPos = characters[static_cast<size_t>(i)]->localPosition;
    } while (waitress.targetPos.x == x);
    if (rules().waitressSeatUsesOwnHeight) {
        waitress.targetPos.y = waitress.waitressObj->localPosition.y;
        waitress.targetPos.z = waitress.waitressObj->localPosition.z;
    }
    waitress.animator->SetBool("Wait", false);
    waitress.animator->SetBool("CatchesFartingFront", false);
    SetupWaitress();
}

LevelController::Routine LevelController::WaitressDetected() {
    waitress.moveWaitress = false;  // she stops where she is for her remark
    const int32_t line = GetSuspiciousWaitressRandomIndex();
    waitress.randomWaitressAudioIndex = line;
    AudioClip* clip = waitress.clips[static_cast<size_t>(line)];
    _audio->Stop();
    _audio->PlayOneShot(clip);
    audioLength = clip->length;
    Caption(waitress, CharacterCaption::CharacterState::Detected, line);
    StartCoroutine("ChangeWaitressState", ChangeWaitressState());
    const char* reaction = waitress.waitressObj->localPosition.x == characters[2]->localPosition.x ? "CatchesFartingFront"
                           : waitress.movingRight                                                   ? "CatchesFartingRight"
                                                                                           : "CatchesFartingLeft";
    waitress.animator->SetBool(reaction, true);
    StartCoroutine("SetWaitressAnimationsToDefault", SetWaitressAnimationsToDefault());
    co_await WaitForSeconds(audioLength);
    waitress.waitressCheck = false;
}

LevelController::Routine LevelController::ChangeWaitressState() {
    playerAnimController->enabled = true;
    playerAnimController->SetBool("GetCaughtFront", true);
    co_await WaitForSeconds(kCaughtFor);
    playerAnimController->SetBool("GetCaughtFront", false);
}

// After her remark she walks on to the same destination, unless the play is over.
LevelController::Routine LevelController::SetWaitressAnimationsToDefault() {
    const float wait = audioLength;
    co_await WaitForSeconds(wait);
    waitress.animator->SetBool("CatchesFartingRight", false);
    waitress.animator->SetBool("CatchesFartingLeft", false);
    waitress.animator->SetBool("CatchesFartingFront", false);
    if (!gameOver) waitress.moveWaitress = true;
}

void LevelController::WaitressBusted() {
    waitress.moveWaitress = false;
    playerAnimController->SetBool("GetCaughtFront", false);
    waitress.animator->SetBool("PlayerFarted", true);
    waitress.waitressbustedRandomAnimNo = GetBustedWaitressRandomIndex();
    waitress.meter->SetValue(1);
    AudioClip* clip = waitress.clips[static_cast<size_t>(waitress.waitressbustedRandomAnimNo)];
    _audio->Stop();
    _audio->PlayOneShot(clip);
    audioLength = clip->length;
    Caption(waitress, CharacterCaption::CharacterState::Busted, waitress.waitressbustedRandomAnimNo - kFirstVerdict);
    StartCoroutine("DisableCustomerAndWaitressAudioAfterDelay", DisableCustomerAndWaitressAudioAfterDelay());
    StartCoroutine(GoToPosition(waitress.closeIn));
    fartAudioSource->Stop();
    GameOver();
    SetGameOverPanelAside(waitress.animator->transform());
    bumps::Busted();
}
