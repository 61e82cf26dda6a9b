// The controller's frame update: the waitress walks or the bird flies, the waitress's meter
// shows while she watches, every onlooker who sees the player farting fills his busted meter,
// and after a blow-out the player's picture is carried away; once everyone has moved, each
// meter that is up shows only what it tells. All of it runs on the frame time, so nothing
// moves while the game is paused.
#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr float kArrival = 1;  // closer than this is there
} // namespace

void LevelController::Update() {
    const LevelRules& r = rules();
    if (r.birdKeyShortcut && Input::GetKeyDown("c")) StartCoroutine(kShowBird, ShowBird());
    const float step = r.moverSpeed * Time::deltaTime();
    if (r.mover == MoverKind::Waitress) {
        if (waitress.Walk(step, Row::Of(characters))) StartCoroutine(kStartMoveWithDelay, StartMoveWithDelay());
        if (waitress.FollowWatch()) _audio->PlayOneShot(dangerWhenSomeoneSeeYou);
    } else {
        bird.Fly(step, r.birdDefaultPos);
    }
    FillMeters();
    if (gameOver && gameEndedAndMovePlayerUp) {
        Transform& picture = *playerObj;
        picture.localPosition =
            Vector3::MoveTowards(picture.localPosition, characterTargetPos, multipleValue * Time::deltaTime());
        if (Vector3::Distance(picture.localPosition, characterTargetPos) < kArrival) gameEndedAndMovePlayerUp = false;
    }
}

// Whoever sees the player farting fills his meter; the first one full busts him (the frame
// update sets gameOver before the busting operation, so that it runs once).
void LevelController::FillMeters() {
    if (!playerFarting) return;
    if (customerWatching) {
        if (!customerCheck && !gameOver) {
            customerCheck = true;
            StartCoroutine(PlayerDetected());
        }
        const int index = WatcherIndex();
        if (index >= 0 && onlookers[static_cast<size_t>(index)].Watch(Time::deltaTime(), requiredHoldTime) && !gameOver) {
            gameOver = true;
            Busted(index);
        }
    }
    if (rules().hasWaitress && waitress.waitressWatching) {
        if (!waitress.waitressCheck && !gameOver) {
            waitress.waitressCheck = true;
            StartCoroutine(WaitressDetected());
        }
        if (waitress.Watch(Time::deltaTime(), requiredHoldTime) && !gameOver) {
            gameOver = true;
            WaitressBusted();
        }
    }
}

int LevelController::WatcherIndex() const {
    if (!customerWatching) return -1;
    // The supervisor is the only one who watches in level 4: he is the watcher whatever the
    // index says.
    const int index = rules().watch == WatchKind::Supervisor ? 0 : customerIndex;
    return index >= 0 && index < static_cast<int>(onlookers.size()) ? index : -1;
}

// A meter that is up tells the player that farting now fills it, or what it holds (onlooker.h);
// after the end of play nothing fills any more.
void LevelController::LateUpdate() {
    const int watcher = gameOver ? -1 : WatcherIndex();
    for (size_t i = 0; i < onlookers.size(); ++i) onlookers[i].ShowMeterWhile(static_cast<int>(i) == watcher);
    if (rules().hasWaitress) waitress.ShowMeterWhile(waitress.waitressWatching && !gameOver);
}
