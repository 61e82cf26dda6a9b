// Push and Hold: a push lets a fart go (after a 0.2 s start, draining faster as it ages);
// a hold strains while the finger is down and its click starts a 5 s hold period.
#include "engine/random.h"
#include "level/level_controller.h"

using namespace engine;

namespace {
// Compared with a strict "greater than" both for starting the sound and for scoring the release,
// so a tap too short to be heard earns nothing either.
constexpr float kFartStartDelay = 0.2f;
} // namespace

// Stops the filling, both the scheduled call and the running coroutine, so the bar does not rise
// while the push drains it. startTime is the base for the push's age, in PushPressed and in the
// score.
void LevelController::PushFart() {
    if (gameOver) return;
    fartBar.TakeHold();
    startTime = Time::time();
    fartBar.invokeIsRepeating = false;
    playerFarting = true;
    CancelInvoke("FillIncomingFartBar");
    StopCoroutine(fartBar.fillIncomingBarCoroutine);
    fartBar.holdFartAudioSource->Pause();
    greatTextAnim->SetActive(false);
    StartCoroutine("PushPressed", PushPressed());
}

LevelController::Routine LevelController::PushPressed() {
    const LevelRules& r = rules();
    // An earlier long push may have left its louder clip on the source; a new push starts from the
    // default one.
    if (fartAudioSource->clip == hugeFartAudio || (r.resetsMediumClip && fartAudioSource->clip == mediumFartAudio))
        fartAudioSource->clip = defaultFartAudioClip;
    playerAnimController->SetBool("HoldFart", false);
    fartBar.ClearWarning();
    fartBar.holdFartAudioSource->Stop();
    StopCoroutine(kReActiveFillingFartBar);  // ends a hold period without refilling
    if (r.liftsLeg) {
        SetImagesOnHold(true);
        // With the animator off, it cannot overwrite the sprite that LiftRandomPlayerLeg sets;
        // PlayfartAfterDelay or the release switches it on again.
        playerAnimController->enabled = false;
        LiftRandomPlayerLeg();
    }

    // The fart becomes audible only after 0.2 s; a shorter tap stays silent.
    while (playerFarting && !gameOver) {
        if (Time::time() - startTime > kFartStartDelay) {
            // UnPushFart pauses the source instead of stopping it, so a non-zero position means a
            // sound to be resumed where it broke off.
            if (fartAudioSource->time() != 0)
                fartAudioSource->UnPause();
            else if (!(r.playsFartOnlyIfSilent && fartAudioSource->isPlaying()))
                fartAudioSource->Play();
            if (r.bubblesInsteadOfParticles)
                fartBubbleAnim->SetActive(true);
            else
                fartParticles->Play();
            playerAnimController->SetBool("IsFarting", true);
            break;
        }
        co_await WaitForEndOfFrame();
    }

    // The cloud starts with no emission; the loop below raises the rate once the push is older
    // than a second.
    fartGasParticles->rateOverTime = 0;
    if (!r.bubblesInsteadOfParticles) fartGasParticles->Play();

    // One drain per second, by age. The first comes just after 0.2 s, so a push held for 3.5 s
    // drains at about 0.2, 1.2, 2.2 and 3.2 s: 0.3 + 0.5 + 0.7 + 1.0 = 2.5 times decreaseBy.
    while (playerFarting && !gameOver) {
        const float age = Time::time() - startTime;
        float factor = 0.3f;
        AudioClip* clip = nullptr;
        if (age > 1 && age <= 2) {
            fartGasParticles->rateOverTime = 30;
            factor = 0.5f;
        } else if (age > 2 && age <= 3) {
            fartGasParticles->rateOverTime = 60;
            if (r.mediumClip) clip = mediumFartAudio;
            factor = 0.7f;
        } else if (age > 3) {
            fartGasParticles->rateOverTime = 140;
            clip = hugeFartAudio;
            factor = 1.0f;
        }
        // Swaps only when the clip changes; otherwise the huge sound would restart on each pass
        // after 3 s.
        if (clip && fartAudioSource->clip != clip) {
            fartAudioSource->clip = clip;
            fartAudioSource->Play();
        }
        fartBar.Drain(factor * fartBar.decreaseBy);
        co_await WaitForSeconds(1);
    }
}

void LevelController::LiftRandomPlayerLeg() {
    int n = Random::Range(0, 100);
    // Even numbers pick sprite 1 and odd ones sprite 0, so fartSprites needs at least two entries.
    if (Transform* picture = PlayerPicture())
        if (auto* image = picture->gameObject().GetComponent<Image>())
            image->sprite = fartSprites[n % 2 == 0 ? 1 : 0];
    StartCoroutine("PlayfartAfterDelay", PlayfartAfterDelay());
}

LevelController::Routine LevelController::PlayfartAfterDelay() {
    // The end of play owns the player's animation from then on (a blow-out switches it off).
    co_await CancelIf<&LevelController::gameOver>(this);
    co_await WaitForSeconds(1);
    playerAnimController->enabled = true;
}

void LevelController::UnPushFart() {
    if (gameOver) return;
    // A release without a push in progress (a second finger's up, an up without a down)
    // would reschedule the filling twice over and score a push that never happened.
    if (!playerFarting) return;
    const LevelRules& r = rules();
    if (r.bubblesInsteadOfParticles) {
        fartBubbleAnim->SetActive(false);
    } else {
        fartParticles->Stop();
        fartGasParticles->Stop();
    }
    if (r.hidesBurpEffect) burpAnimatorObjRef->SetActive(false);
    if (r.hidesAnimatorEffect) animatorObjRef->SetActive(false);
    fartAudioSource->Pause();
    // PushPressed sees this at its next check and leaves its loops.
    playerFarting = false;
    playerAnimController->enabled = true;
    playerAnimController->SetBool("IsFarting", false);
    // The filling restarts here only if nothing else has charge of the bar: the ultra fart and the
    // bird's calming each schedule it at their own end.
    if (!fartBar.currentFartCompleted && !ultrafartStarted && !(r.checksSuspicionRecovery && decreaseSusBarStarted))
        ScheduleFilling();
    // Must run before startTime is cleared below, since ReleaseScore takes the push's age from it.
    if (Time::time() - startTime > kFartStartDelay) ReleaseScore(false);
    customerCheck = false;
    if (r.hasWaitress) waitress.waitressCheck = false;
    startTime = 0;
}

void LevelController::HoldFart() {
    if (gameOver || !(fartBar.fartProgress > 0) || fartBar.currentFartCompleted) return;
    if (fartBar.holdFartAudioSource->time() != 0)
        fartBar.holdFartAudioSource->UnPause();
    else
        fartBar.holdFartAudioSource->Play();
    playerAnimController->enabled = true;
    playerAnimController->SetBool("HoldFart", true);
    SetImagesOnHold(false);
}

// Ends only the strain's sound and pose; the hold period started by the click runs on.
void LevelController::UnHoldFart() {
    if (gameOver || !(fartBar.fartProgress > 0)) return;
    fartBar.fartProgressTimerText->gameObject().SetActive(false);
    fartBar.holdFartAudioSource->Pause();
    playerAnimController->enabled = true;
    playerAnimController->SetBool("HoldFart", false);
    SetImagesOnHold(true);
}

void LevelController::HoldButtonClicked() {
    if (gameOver) return;
    // The running push is released and scored first. The filling it may reschedule is then
    // cancelled below, so this has to come before those calls.
    if (playerFarting) UnPushFart();
    fartBar.holdFartAudioSource->Play();
    fartBar.ClearWarning();
    playerAnimController->SetBool("HoldFart", true);
    SetImagesOnHold(false);
    fartBar.BeginHold();
    CancelInvoke("FillIncomingFartBar");
    StopCoroutine(fartBar.fillIncomingBarCoroutine);
    StartCoroutine("DecreaseFartBar", DecreaseFartBar());
    // Started under the key that PushPressed and the ultra fart stop, which is how either cuts a
    // hold period short.
    StartCoroutine(kReActiveFillingFartBar, ReActiveFillingFartBar());
}
