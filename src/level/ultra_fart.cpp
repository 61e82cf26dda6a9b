// The ultra fart: five safe seconds after the good food. The scene dims, nobody watches, the
// controls rest and the bar drains instead of filling; then play is handed back and the ultra
// fart scores as one long push. What it does to a place (the restaurant's kitchen and climb
// onto the table, the pools' water and waves) is the level's own hook, in its scene file; the
// rest is one timeline.
#include <string_view>

#include "engine/prefs.h"
#include "level/level_catalog.h"
#include "level/level_controller.h"
#include "services/game_bumps.h"

using namespace engine;

namespace {
constexpr Color kNormal{1, 1, 1, 1};
constexpr float kUltraFartDuration = 5;
constexpr float kCloudDelay = 1.1f;
constexpr float kDrainShare = 0.8f;  // of fartBar.decreaseBy, every second
constexpr float kTailAfterScore = 2.1f;

// What the ultra fart does to the level's place, if anything (its scene file's hook).
void Scenery(LevelController& c, bool on) {
    if (auto scenery = LevelNumbered(c.rules().level).ultraFartScenery) scenery(c, on);
}
} // namespace

void LevelController::ActivateUltraFartMove() {
    // One at a time: the food that starts one is hidden while it runs.
    if (gameOver || ultrafartStarted) return;
    if (firstTimeFoodAppear) {
        // The tap on the food closes the food tutorial.
        CloseTutorial("FirstTimeLoaded");
        firstTimeFoodAppear = false;
    }
    if (playerFarting) {
        UnPushFart();
        // That push's points may have completed the level: nothing is left to start.
        if (gameOver) return;
    }
    foodObj->SetActive(false);
    foodObjBtn->SetActive(false);
    // No bird is shown while it runs: one in flight (it flew before the food came) goes home,
    // or its tap would calm everyone and hand play back in the middle of the ultra fart.
    if (rules().hasBird && bird.startMove) bird.Land(rules().birdDefaultPos);
    SetAllPlayerBools(false);
    if (rules().hasWaitress) {
        waitress.animator->enabled = false;
        waitress.moveWaitress = false;
    }
    StopCoroutine(kReActiveFillingFartBar);
    StopCoroutine(moveRandomHeadCoroutine);
    StopTheWatcher();
    if (rules().hasWaitress) StopCoroutine(kStartMoveWithDelay);

    playerAnimController->SetBool("UltimateFartStart", true);
    ultrafartStarted = true;
    ++ultraFartsBegun;
    bumps::UltraFart();
    startTime = Time::time();
    FreezeForSpecial(PlayState::Phase::UltraFart);
    Scenery(*this, true);
    StartCoroutine("StopUltraFartAfterDelay", StopUltraFartAfterDelay());
    StartCoroutine("DecreaseFartBarValue", DecreaseFartBarValue());
}

LevelController::Routine LevelController::DecreaseFartBarValue() {
    co_await CancelIf<&LevelController::gameOver>(this);
    const int mine = ultraFartsBegun;
    const LevelRules& r = rules();
    if (r.ultraFartCloudAtOnce) {
        fartGasParticles->rateOverTime = 100;
        fartParticles->rateOverTime = 50;
        fartGasParticles->Play();
        fartParticles->Play();
        co_await WaitForSeconds(kCloudDelay);
    } else {
        fartGasParticles->rateOverTime = 0;
        fartGasParticles->Play();
        co_await WaitForSeconds(kCloudDelay);
        _audio->PlayOneShot(ultraFartAudioClip);
        if (r.movesCloudInUltraFart) fartParticles->transform().localPosition = r.ultraFartCloudPosition;
        fartParticles->rateOverTime = 50;
        fartGasParticles->rateOverTime = 100;
        fartParticles->Play();
    }
    // A next ultra fart begun before this one's last drain drains the bar itself.
    while (ultrafartStarted && mine == ultraFartsBegun && !gameOver) {
        fartBar.Drain(kDrainShare * fartBar.decreaseBy);
        co_await WaitForSeconds(1);
    }
}

LevelController::Routine LevelController::StopUltraFartAfterDelay() {
    // A play that ends during the ultra fart stays ended: no score, no controls, no filling.
    co_await CancelIf<&LevelController::gameOver>(this);
    const int mine = ultraFartsBegun;
    const float began = startTime;
    co_await WaitForSeconds(kUltraFartDuration);
    // On a steady frame clock the wait ends exactly 5 s after the tap, where the score table
    // turns from 60 to 50 and rounding alone would pick the award; the first frame past the
    // five seconds makes it the 60 of an ultra fart every time.
    co_await NextFrame();
    const LevelRules& r = rules();
    ultrafartStarted = false;
    fartParticles->Stop();
    fartGasParticles->Stop(r.ultraFartCloudAtOnce ? ParticleSystem::StopBehavior::StopEmittingAndClear
                                                  : ParticleSystem::StopBehavior::StopEmitting);
    Scenery(*this, false);
    if (r.hasWaitress) {
        waitress.animator->enabled = true;
        waitress.moveWaitress = true;
    }
    DullScene(kNormal);
    if (r.ultraFartHandBackDelay > 0) co_await WaitForSeconds(r.ultraFartHandBackDelay);
    if (mine != ultraFartsBegun) {
        // New food was tapped while this one climbed down (the food may come back once this
        // one has stopped): the new one runs now, and hands play back at its own end; this
        // one only scores, from its own start.
        ReleaseScoreOf(Time::time() - began, true);
        co_return;
    }

    playerAnimController->SetBool("UltimateFartStart", false);
    play.EndSpecial();
    ScheduleFilling();
    fartParticles->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    if (r.movesCloudInUltraFart) fartParticles->transform().localPosition = r.cloudPositionAfterUltraFart;
    ReleaseScore(true);
    // The award may have completed the level; a finished level starts no watch again.
    if (!gameOver) {
        if (r.supervisorWatchesFromStart) {
            _audio->PlayOneShot(dangerWhenSomeoneSeeYou);
            customerWatching = true;
            onlookers[0].meter->gameObject().SetActive(true);
        }
        moveRandomHeadCoroutine = StartCoroutine(MoveRandomHead(r.firstWatchDelay));
    }
    co_await WaitForSeconds(kTailAfterScore);
    // The waves the ultra fart left on the water (level 2) settle.
    if (wavesOnWaterAfterUltraFart) wavesOnWaterAfterUltraFart->SetActive(false);
}
