// Detection and busting. An onlooker who sees the player farting makes a remark (a voice
// line, a suspicious face, in levels 1-2 a caption) and the player glances at him; when his
// meter is full he delivers a verdict, the view closes in on the scene and the play ends.
// Who each onlooker is (animator, lines, meter, how lines are drawn) is his own (onlooker.h).
#include "engine/camera.h"
#include "engine/random.h"
#include "level/level_controller.h"
#include "onlookers/character_caption.h"
#include "services/game_bumps.h"

using namespace engine;
using LC = LevelController;
using CaptionType = CharacterCaption::CharacterCaptionType;
using CaptionState = CharacterCaption::CharacterState;

namespace {

constexpr int kFirstVerdict = 6;          // levels 1-2: verdict clips follow the six remarks
constexpr float kGlanceSeconds = 1.5f;
constexpr float kCoupleTurnedFor = 1;     // level 2: the couple's girl looks a second longer
constexpr float kCloseInSeconds = 0.1f;
constexpr float kWideView = 5.05f;        // the camera's orthographic size during play
constexpr float kCloseView = 3;
constexpr float kSpeakerDelay = 1.2f;     // level 3: the loudspeaker starts this far into a verdict
constexpr float kCaptionBelow = 1;        // a caption hangs this many world units below its anchor

} // namespace

// Anything past the end of the cast names its last one (levels 1-2: anyone but the man is the
// woman; level 4: the supervisor, whatever the index).
Onlooker& LevelController::OnlookerAt(int index) {
    if (index < 0 || index >= static_cast<int>(onlookers.size())) return onlookers.back();
    return onlookers[static_cast<size_t>(index)];
}

// The bubble hangs below the speaker: the waitress herself, anyone else by his anchor.
void LevelController::Caption(const Onlooker& who, CaptionState state, int32_t line) {
    if (!who.captioned || !characterCaption) return;
    const Vector3 at =
        &who == &waitress ? waitress.waitressObj->position() : characters[static_cast<size_t>(who.anchor)]->position();
    characterCaption->Play({at.x, at.y - kCaptionBelow}, who.captionType, state, line);
}

LevelController::Routine LevelController::PlayerDetected() {
    Onlooker& who = OnlookerAt(customerIndex);
    const int32_t line = who.DrawRemark(randomCustomerAudioIndex);
    randomCustomerAudioIndex = line;
    who.animator->SetBool(who.face, true);
    AudioClip* clip = who.clips[static_cast<size_t>(line)];
    _audio->Stop();
    _audio->PlayOneShot(clip);
    const float length = clip->length;
    StartCoroutine(ChangePlayerState(who.glanceRight));
    Caption(who, CaptionState::Detected, line);
    StartCoroutine(DoSuspicionFalseAfterDelay(length));
    co_await WaitForSeconds(length);
    customerCheck = false;
}

// The face goes to whoever the watch cycle names when the remark ends, which may be
// another onlooker by then.
LevelController::Routine LevelController::DoSuspicionFalseAfterDelay(float delay) {
    co_await WaitForSeconds(delay);
    const Onlooker& who = OnlookerAt(customerIndex);
    who.animator->SetBool(who.face, false);
}

LevelController::Routine LevelController::ChangePlayerState(bool rightCustomer) {
    playerAnimController->enabled = true;
    // Level 2: the girl of the couple behind turns with him when the woman speaks.
    const bool couple = rightCustomer && rules().remembersCoupleGirl;
    if (rightCustomer) {
        playerAnimController->SetBool("LookRight", true);
        if (couple) {
            girlWithMan->GetComponent<Animator>()->enabled = false;
            girlWithMan->GetComponent<Image>()->sprite = coupleGirlRotateSprite;
        }
    } else {
        playerAnimController->SetBool("LookLeft", true);
    }
    co_await WaitForSeconds(kGlanceSeconds);
    playerAnimController->SetBool("LookLeft", false);
    playerAnimController->SetBool("LookRight", false);
    if (couple && !gameOver) {
        co_await WaitForSeconds(kCoupleTurnedFor);
        girlWithMan->GetComponent<Image>()->sprite = coupleGirlDefaultSprite;
        girlWithMan->GetComponent<Animator>()->enabled = true;
    }
}

void LevelController::LeftCharacterBusted() { Busted(0); }
void LevelController::RightCharacterBusted() { Busted(1); }
void LevelController::MiddleCharacter1Busted() { Busted(2); }
void LevelController::MiddleCharacter2Busted() { Busted(3); }

// The verdict, in the order every onlooker delivers it. The frame update has already set
// gameOver, so this runs once per play.
void LevelController::Busted(int index) {
    if (index < 0 || index >= static_cast<int>(onlookers.size())) return;  // no such onlooker in this level
    Onlooker& who = onlookers[static_cast<size_t>(index)];
    Animator* onlooker = who.animator;
    onlooker->SetBool(who.face, false);
    customerbustedRandomAnimNo = who.DrawVerdict();
    onlooker->SetBool("PlayerCaught", true);
    who.meter->SetValue(1);
    AudioClip* clip = who.clips[static_cast<size_t>(customerbustedRandomAnimNo)];
    _audio->Stop();
    _audio->PlayOneShot(clip);
    audioLength = clip->length;
    if (who.announced) StartCoroutine(EnableSpeakerAfterSeconds(audioLength));
    StartCoroutine("DisableCustomerAndWaitressAudioAfterDelay", DisableCustomerAndWaitressAudioAfterDelay());
    StartCoroutine(ChangePlayerState(false));  // whoever caught him, he glances left
    StartCoroutine(GoToPosition(who.closeIn));
    fartAudioSource->Stop();
    GameOver();
    SetGameOverPanelAside(onlooker->transform());
    bumps::Busted();
    Caption(who, CaptionState::Busted, customerbustedRandomAnimNo - kFirstVerdict);
}

// Once the verdict has been spoken the onlookers freeze in their last pose.
LevelController::Routine LevelController::DisableCustomerAndWaitressAudioAfterDelay() {
    const float wait = audioLength;
    co_await WaitForSeconds(wait);
    for (Onlooker& who : onlookers) who.animator->enabled = false;
    if (rules().hasWaitress) waitress.animator->enabled = false;
}

LevelController::Routine LevelController::EnableSpeakerAfterSeconds(float verdictLength) {
    co_await WaitForSeconds(kSpeakerDelay);
    loudSpeakerAnim->enabled = true;
    // A verdict shorter than the delay switches the speaker off again on the next frame.
    co_await WaitForSeconds(verdictLength - kSpeakerDelay);
    loudSpeakerAnim->enabled = false;
}

// The camera zooms in while the level's content moves by the offset, both over 0.1 s of
// scaled time, updated after everything else in each frame.
LevelController::Routine LevelController::GoToPosition(Vector2 offset) {
    const double start = Time::timeAsDouble();
    for (;;) {
        co_await WaitForEndOfFrame();
        const float r = static_cast<float>((Time::timeAsDouble() - start) / kCloseInSeconds);
        const float t = Clamp01(r);
        if (Camera* camera = Camera::main()) camera->orthographicSize = kWideView + (kCloseView - kWideView) * t;
        // The controller rides on the place, not on the camera: the view closing in towards the
        // one who caught him (negative x towards the onlookers on the left) is the place moving
        // the other way across. Moved by the offset itself, it took that face off the screen's edge.
        transform().SetPosition({-t * offset.x, t * offset.y, 0});
        if (r >= 1) break;
    }
}
