// The bird's calming effect in levels 3 and 4: once the bird has been tapped, the onlookers'
// busted meters show and drain to nothing, and then play resumes - unless the play has ended
// meanwhile, in which case the recovery only tidies up after itself.
#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr float kBeforeDraining = 0.4f;
constexpr float kDrainPerSecond = 0.5f;  // of a meter's seconds
constexpr float kPauseWhenCalm = 1;      // meters already empty: play resumes after this
constexpr Color kNormalColours{1, 1, 1, 1};
} // namespace

LevelController::Routine LevelController::StartDecreasingSuspicionSlider() {
    const bool supervisor = rules().watch == WatchKind::Supervisor;
    co_await WaitForSeconds(kBeforeDraining);
    if (supervisor)
        onlookers[0].meter->gameObject().SetActive(true);
    else
        for (size_t i = 0; i < sittingCharacter.size(); ++i) ShowMeterOf(static_cast<int>(i), true);

    bool suspicious = false;
    for (const Onlooker& who : onlookers) suspicious = suspicious || who.meter->value() > 0;
    if (!suspicious) {
        co_await WaitForSeconds(kPauseWhenCalm);
    } else {
        // The displays show the meters' seconds themselves while they drain.
        while (!gameOver) {
            const float step = kDrainPerSecond * Time::deltaTime();
            bool stillShowing = false;
            for (Onlooker& who : onlookers) stillShowing = who.Calm(step) || stillShowing;
            if (!stillShowing) break;
            co_await NextFrame();
        }
    }

    // An ultra fart begun during the calming (its food tapped meanwhile) owns play now and
    // hands it back at its own end (it lasts longer than any calming).
    const bool ultraFart = play.phase() == PlayState::Phase::UltraFart;
    const bool handsBack = !gameOver && !ultraFart;
    if (supervisor && handsBack) {
        customerWatching = true;  // back on watch
        _audio->PlayOneShot(dangerWhenSomeoneSeeYou);
        onlookers[0].meter->gameObject().SetActive(true);
    }
    decreaseSusBarStarted = false;
    if (!supervisor)
        for (size_t i = 0; i < sittingCharacter.size(); ++i) ShowMeterOf(static_cast<int>(i), false);
    if (!ultraFart) DullScene(kNormalColours);
    // A play that ended during the recovery stays ended: restarting the filling would let
    // the bar blow out a second time and run the end of play again.
    if (!handsBack) co_return;
    play.EndSpecial();
    ScheduleFilling();
    // The watch chain starts again as it does at the start of play.
    moveRandomHeadCoroutine = StartCoroutine(MoveRandomHead(rules().firstWatchDelay));
}
