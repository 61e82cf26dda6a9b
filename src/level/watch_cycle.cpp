// Watch cycles: who looks at the player, when and for how long. In levels 1 to 3 a cycle
// turns one onlooker's head for a 2.5 s watch window and then schedules the next cycle; in
// level 4 the supervisor watches by default and each cycle opens a safe window while he
// looks back at a noisy toilet character.
#include "engine/random.h"
#include "level/level_controller.h"

using namespace engine;

LevelController::Routine LevelController::MoveRandomHead(float delay) {
    if (rules().watch == WatchKind::Supervisor) return WatchCycleSupervisor(delay);
    return WatchCycleSeated(delay, false);
}

LevelController::Routine LevelController::MoveRandomHeadMiddleCharacters(float delay) {
    return WatchCycleSeated(delay, true);
}

void LevelController::ShowMeterOf(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(sittingCharacter.size())) return;
    if (Transform* slider = sittingCharacter[static_cast<size_t>(index)]->Find("Slider"))
        slider->gameObject().SetActive(shown);
}

// Levels 1-3: the five steps of a cycle; only the choice of onlooker and of the next cycle
// differ (`middle`: level 3's cycle of the two middle characters).
LevelController::Routine LevelController::WatchCycleSeated(float delay, bool middle) {
    co_await WaitForSeconds(delay);
    const int draw = Random::Range(0, 100);
    if (rules().watch == WatchKind::Seated)
        customerIndex = draw % 2 == 1 ? 1 : 0;
    else if (!middle)
        customerIndex = draw <= 60 ? 1 : 0;
    else
        customerIndex = draw % 2 == 1 ? 3 : 2;
    Onlooker& watcher = OnlookerAt(customerIndex);
    watcher.TurnToPlayer();
    co_await WaitForSeconds(0.5f);

    customerWatching = true;
    if (gameOver) co_return;
    _audio->PlayOneShot(dangerWhenSomeoneSeeYou);
    watcher.StartWatching();
    co_await WaitForSeconds(2.5f);

    if (ultrafartStarted) co_return;
    customerWatching = false;
    co_await WaitForSeconds(0.5f);

    OnlookerAt(customerIndex).TurnAway();
    Routine next;
    const LevelRules& r = rules();
    if (r.watch == WatchKind::Zoo) {
        // The zoo's chain alternates between the outer pair and the middle pair.
        const int a = Random::Range(0, 100);
        const float d = static_cast<float>(Random::Range(3, 6));
        const bool nextMiddle = middle ? a <= 40 : a > 50;
        if (nextMiddle)
            next = MoveRandomHeadMiddleCharacters(d);
        else
            next = MoveRandomHead(d);
    } else {
        const int d =
            r.nextWatchFrom == r.nextWatchTo ? r.nextWatchFrom : Random::Range(r.nextWatchFrom, r.nextWatchTo);
        next = MoveRandomHead(static_cast<float>(d));
    }
    moveRandomHeadCoroutine = StartCoroutine(std::move(next));
}

LevelController::Routine LevelController::WatchCycleSupervisor(float delay) {
    co_await WaitForSeconds(delay);
    toiletCharIndex = Random::Range(0, 3);
    const size_t i = static_cast<size_t>(toiletCharIndex);
    AudioSource* noise = toiletCharsAudioSource[i];
    Animator* toilet = toiletCharAnims[i];
    if (noise->isPlaying())
        noise->UnPause();
    else
        noise->Play();
    toilet->SetBool("DoAnticipation", true);
    customerWatching = false;
    Onlooker& supervisor = onlookers[0];
    supervisor.TurnAway();
    co_await WaitForSeconds(2);

    toilet->SetBool("DoFart", true);
    co_await WaitForSeconds(3);

    if (gameOver || ultrafartStarted) co_return;  // the supervisor stays turned away
    customerWatching = false;
    noise->Pause();
    toilet->SetBool("DoAnticipation", false);
    toilet->SetBool("DoFart", false);
    const RoutineHandle next = StartCoroutine(MoveRandomHead(static_cast<float>(Random::Range(6, 10))));
    moveRandomHeadCoroutine = next;
    supervisor.TurnToPlayer();
    co_await WaitForSeconds(0.5f);

    // The chain is already the next cycle's: whoever stops it in this half second (the ultra
    // fart, the bird, the end of play) stops this turn back to the player too.
    if (gameOver || !Engine::Current().scheduler().IsRunning(next)) co_return;
    customerWatching = true;
    _audio->PlayOneShot(dangerWhenSomeoneSeeYou);
    supervisor.StartWatching();
}
