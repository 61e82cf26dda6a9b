// The controller's frame update: the waitress or the bird moves, the waitress's meter shows
// while she watches, every onlooker who sees the player farting fills a busted meter, and
// after a blow-out the player's picture is carried away. All of it runs on the frame time,
// so nothing moves while the game is paused.
#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr float kArrival = 1;        // closer than this is there
constexpr float kWatchMargin = 20;   // the waitress watches once this far past an outer customer
} // namespace

bool LevelController::MoveTowards(Transform& t, Vector3 target, float speed) {
    t.localPosition = Vector3::MoveTowards(t.localPosition, target, speed * Time::deltaTime());
    return Vector3::Distance(t.localPosition, target) < kArrival;
}

void LevelController::Update() {
    const LevelRules& r = rules();
    if (r.birdKeyShortcut && Input::GetKeyDown("c")) StartCoroutine(kShowBird, ShowBird());
    if (r.mover == MoverKind::Waitress) {
        MoveWaitress();
        GameObject& meter = waitress.meter->gameObject();
        if (waitress.waitressWatching && !meter.activeSelf()) {
            _audio->PlayOneShot(dangerWhenSomeoneSeeYou);
            meter.SetActive(true);
        } else if (!waitress.waitressWatching && meter.activeSelf()) {
            meter.SetActive(false);
        }
    } else {
        MoveBird();
    }
    FillMeters();
    if (gameOver && gameEndedAndMovePlayerUp && MoveTowards(*playerObj, characterTargetPos, multipleValue))
        gameEndedAndMovePlayerUp = false;
}

void LevelController::MoveWaitress() {
    if (!waitress.moveWaitress) return;
    Transform& w = *waitress.waitressObj;
    MoveTowards(w, waitress.targetPos, rules().moverSpeed);
    const float x = w.localPosition.x;
    const float left = characters[1]->localPosition.x;
    const float seat = characters[2]->localPosition.x;
    const float right = characters[3]->localPosition.x;
    if (waitress.waitressWatching) {
        if (waitress.movingRight ? x > seat : x < seat) waitress.waitressWatching = false;
    } else if (waitress.wasAtExtremePos && (waitress.movingRight ? x > left + kWatchMargin : x < right - kWatchMargin)) {
        waitress.wasAtExtremePos = false;
        waitress.waitressWatching = true;
    }
    if (waitress.moveWaitress && Vector3::Distance(w.localPosition, waitress.targetPos) < kArrival) {
        waitress.moveWaitress = false;
        waitress.waitressWatching = false;
        w.localPosition = waitress.targetPos;
        if (waitress.targetPos.x == seat)
            waitress.waitressWatching = true;  // she waits next to the player and watches
        else
            waitress.meter->gameObject().SetActive(false);
        waitress.animator->SetBool("Wait", true);
        StartCoroutine(kStartMoveWithDelay, StartMoveWithDelay());
    }
}

void LevelController::MoveBird() {
    if (!bird.startMove) return;
    Transform& flyer = bird.objectToMove->transform();
    if (MoveTowards(flyer, bird.targetPosToMoveObj, rules().moverSpeed)) {
        bird.startMove = false;
        bird.birdFlapAudioSource->Stop();
        flyer.localPosition = rules().birdDefaultPos;
    }
}

void LevelController::FillMeters() {
    if (!playerFarting) return;
    if (customerWatching) {
        if (!customerCheck && !gameOver) {
            customerCheck = true;
            StartCoroutine(PlayerDetected());
        }
        // The supervisor is the only one who watches in level 4: his meter fills whatever
        // the index says.
        if (rules().watch == WatchKind::Supervisor)
            FillMeter(0);
        else if (customerIndex >= 0 && customerIndex < static_cast<int>(onlookers.size()))
            FillMeter(customerIndex);
    }
    if (rules().hasWaitress && waitress.waitressWatching) {
        if (!waitress.waitressCheck && !gameOver) {
            waitress.waitressCheck = true;
            StartCoroutine(WaitressDetected());
        }
        FillMeter(kWaitressSlot);
    }
}

void LevelController::FillMeter(int slot) {
    Onlooker& who = slot == kWaitressSlot ? waitress : onlookers[static_cast<size_t>(slot)];
    float& timer = who.watchTimer;
    timer += Time::deltaTime();
    if (timer >= requiredHoldTime && !gameOver) {
        gameOver = true;  // before the busting operation, so that it runs once
        if (slot == kWaitressSlot)
            WaitressBusted();
        else
            Busted(slot);
    }
    who.meter->SetValue(timer / requiredHoldTime);
}
