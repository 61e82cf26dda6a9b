// The controller's frame update: the waitress walks or the bird flies, the waitress's meter
// shows while she watches, every onlooker who sees the player farting fills his busted meter,
// and after a blow-out the player's picture is carried away. All of it runs on the frame time,
// so nothing moves while the game is paused.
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
        // The supervisor is the only one who watches in level 4: his meter fills whatever
        // the index says.
        const int index = rules().watch == WatchKind::Supervisor ? 0 : customerIndex;
        if (index >= 0 && index < static_cast<int>(onlookers.size()) &&
            onlookers[static_cast<size_t>(index)].Watch(Time::deltaTime(), requiredHoldTime) && !gameOver) {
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
