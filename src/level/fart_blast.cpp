// The final blast of a blown-out bar or of raw food: the player's picture shakes, a cloud
// bursts, the full-power fart plays once and the picture is blown upward, away from its seat.
#include "engine/log.h"
#include "engine/random.h"
#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr float kShakeDuration = 1.3f;
constexpr float kShakeDecreasePoint = 1.2f;
constexpr float kBlastDelay = 1.5f;
constexpr float kShakeDegrees = 2.2f;

void SetWorldRotation(Transform& t, Quaternion world) {
    Transform* parent = t.parent();
    t.localRotation = parent ? Quaternion::Inverse(parent->rotation()) * world : world;
}
} // namespace

LevelController::Routine LevelController::DoFartBlast() {
    fartParticles->Play();
    fartAudioSource->Play();
    StartCoroutine(ShakeObject(&playerObj->gameObject(), kShakeDuration, kShakeDecreasePoint, true));
    co_await WaitForSeconds(kBlastDelay);

    // From the next frame the end-of-play move carries the picture off at this speed.
    multipleValue = rules().blastSpeed;
    fartParticles->Stop();
    if (rules().bubblesInsteadOfParticles) fartBubbleAnim->SetActive(false);
    gameOverFartparticle->SetActive(true);
    fartAudioSource->clip = hundredPerCentFartAudioClip;
    fartAudioSource->loop = false;
    fartAudioSource->Play();
    co_await WaitForSeconds(hundredPerCentFartAudioClip->length);

    fartAudioSource->Stop();
    if (gameOverAudioClip) _audio->PlayOneShot(gameOverAudioClip);
    if (auto* burst = gameOverFartparticle->GetComponent<ParticleSystem>()) burst->Stop();
}

LevelController::Routine LevelController::ShakeObject(GameObject* objectToShake, float totalShakeDuration,
                                                      float decreasePoint, bool objectIs2D) {
    if (decreasePoint >= totalShakeDuration) {
        Log::Error("decreasePoint must be less than totalShakeDuration...Exiting");
        co_return;
    }
    Transform& shaken = objectToShake->transform();
    const Quaternion defaultRot = shaken.rotation();
    float counter = 0;

    // Full strength, until the decrease point.
    while (counter < totalShakeDuration) {
        counter += Time::deltaTime();
        if (objectIs2D)
            SetWorldRotation(shaken, defaultRot * Quaternion::Euler(0, 0, Random::Range(-kShakeDegrees, kShakeDegrees)));
        co_await NextFrame();
        if (counter >= decreasePoint) break;
    }

    // Fading out over as long again.
    counter = 0;
    while (counter <= decreasePoint) {
        counter += Time::deltaTime();
        const float limit = kShakeDegrees * (1 - Clamp01(counter / decreasePoint));
        if (objectIs2D) SetWorldRotation(shaken, defaultRot * Quaternion::Euler(0, 0, Random::Range(-limit, limit)));
        co_await NextFrame();
    }

    SetWorldRotation(shaken, defaultRot);
    Log::Info("Done!");
}
