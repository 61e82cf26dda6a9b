// The distractions: food that shows up at a random spot now and then (good food starts the
// ultra fart, raw food ends the play in a blast), the bird of levels 3 and 4 that calms the
// onlookers down, the first-time tutorials that freeze play until the player acts, and the
// two operations of the tuning panel.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr float kBirdTutorialDelay = 0.8f;

// A whole number typed into a field, spaces around it allowed; nullopt for anything else.
std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool AnyMeterAboveZero(const std::vector<Onlooker>& onlookers) {
    for (const Onlooker& who : onlookers)
        if (who.meter && who.meter->value() > 0) return true;
    return false;
}
} // namespace

// ---- Food ------------------------------------------------------------------------------

void LevelController::ShowFoodAfterDelay() { StartCoroutine(kShowFood, ShowFood()); }

LevelController::Routine LevelController::ShowFood() {
    if (gameOver) co_return;
    const LevelRules& r = rules();
    if (!ultrafartStarted) {
        _audio->PlayOneShot(foodAppearAudioClip);
        const size_t spawn = static_cast<size_t>(Random::Range(0, static_cast<int>(foodObjSpawnPoints.size())));
        const Vector3 at = foodObjSpawnPoints[spawn]->localPosition;
        GameObject* item = foodObj;
        bool raw = false;
        if (r.rawFood) {
            // Good food in 51 draws of 100 (0 to 50), raw food in the other 49.
            raw = Random::Range(0, 100) > 50;
            auto* button = foodObjBtn->GetComponent<Button>();
            button->RemoveAllListeners();
            if (raw) {
                item = rawFoodObj;
                button->AddListener([this] { ActivateRawFoodGameOver(); });
            } else {
                button->AddListener([this] { ActivateUltraFartMove(); });
            }
        }
        item->transform().localPosition = at;
        item->SetActive(true);
        foodObjBtn->transform().localPosition = at;
        foodObjBtn->SetActive(true);

        if (r.foodTutorial && firstTimeFoodAppear) {
            // Waits, with play frozen, for the tap on the food (ActivateUltraFartMove).
            InterruptPushForTutorial(true);
            play.BeginTutorial();
            foodObjBlocker->SetActive(true);
            UICanvas->SetActive(false);
        } else if (r.rawFoodTutorial && raw && firstTimeRawFoodAppear) {
            // Waits for a tap on the raw food or on the overlay's dismiss button.
            InterruptPushForTutorial(false);
            play.BeginTutorial();
            auto* dismiss = foodObjBlockerBtn->GetComponent<Button>();
            dismiss->RemoveAllListeners();
            dismiss->AddListener([this] { RemoveRawFoodFromScreen(); });
            foodObjBlocker->SetActive(true);
            foodObjBlockerBtn->SetActive(true);
            UICanvas->SetActive(false);
        } else {
            co_await WaitForSeconds(r.foodShowTime);
            if (foodObj->activeSelf() || rawFoodObj->activeSelf()) {
                foodObj->SetActive(false);
                rawFoodObj->SetActive(false);
                foodObjBtn->SetActive(false);
            }
        }
    }
    co_await WaitForSeconds(static_cast<float>(Random::Range(6, 50)));
    if (!gameOver) {
        StopCoroutine(kShowFood);
        StartCoroutine(kShowFood, ShowFood());
    }
}

void LevelController::ActivateRawFoodGameOver() {
    // The food button goes with the end of play, but a bust may still be on its way to it.
    if (gameOver) return;
    if (firstTimeRawFoodAppear) {
        CloseTutorial("FirstTimeRawFoodLoaded");
        firstTimeRawFoodAppear = false;
    }
    _audio->PlayOneShot(rawFoodClickedAudioClip);
    rawFoodObj->SetActive(false);
    foodObjBtn->SetActive(false);
    // The same end as a blown-out bar: the onlookers freeze, the player is carried off in a blast.
    BlowOut();
}

void LevelController::RemoveRawFoodFromScreen() {
    if (!firstTimeRawFoodAppear) return;
    CloseTutorial("FirstTimeRawFoodLoaded");
    firstTimeRawFoodAppear = false;
    rawFoodObj->SetActive(false);
    foodObjBtn->SetActive(false);
}

// ---- Bird ------------------------------------------------------------------------------

void LevelController::ShowBirdAfterDelay() { StartCoroutine(kShowBird, ShowBird()); }

LevelController::Routine LevelController::ShowBird() {
    if (gameOver) co_return;
    // The bird comes only to someone already suspicious, and never over the food or the ultra fart.
    if (ultrafartStarted || foodObj->activeSelf() || !AnyMeterAboveZero(onlookers)) {
        co_await WaitForSeconds(static_cast<float>(Random::Range(4, 10)));
        if (!gameOver) {
        StopCoroutine(kShowBird);
        StartCoroutine(kShowBird, ShowBird());
    }
        co_return;
    }
    bird.birdFlapAudioSource->Play();
    Transform& flyer = bird.objectToMove->transform();
    if (Random::Range(0, 100) <= 50) {
        flyer.localPosition = rules().birdDefaultPos;
        bird.targetPosToMoveObj = rules().birdTargetPos;
        flyer.localScale = {1, 1, 1};
    } else {
        flyer.localPosition = rules().birdTargetPos;
        bird.targetPosToMoveObj = rules().birdDefaultPos;
        flyer.localScale = {-1, 1, 1};  // faces the other way
    }
    bird.objectToMove->SetActive(true);
    bird.startMove = true;

    if (bird.firstTimeBirdAppear && rules().birdTutorial) {
        co_await WaitForSeconds(kBirdTutorialDelay);
        // Unless an ultra fart has sent it home meanwhile: then the next bird shows it.
        if (!gameOver && bird.startMove) {
            // Frozen mid-flight until the player taps the bird (ActivateBirdPressed).
            InterruptPushForTutorial(true);
            foodObjBlocker->SetActive(true);
            play.BeginTutorial();
            bird.birdFlapAudioSource->Stop();
            UICanvas->SetActive(false);
        }
    }
    co_await WaitForSeconds(static_cast<float>(Random::Range(15, 40)));
    if (!gameOver) {
        StopCoroutine(kShowBird);
        StartCoroutine(kShowBird, ShowBird());
    }
}

void LevelController::ActivateBirdPressed() {
    // Nobody watches during an ultra fart: there is no one to calm, and the calming's end
    // would hand play back in the middle of it.
    if (gameOver || !rules().hasBird || play.phase() == PlayState::Phase::UltraFart) return;
    customerWatching = false;
    decreaseSusBarStarted = true;
    if (playerFarting) {
        UnPushFart();
        // That push's points may have completed the level: there is nobody left to calm.
        if (gameOver) return;
    }
    bird.birdFlapAudioSource->Stop();
    _audio->PlayOneShot(bird.birdClickedAudioClip);
    if (bird.firstTimeBirdAppear) {
        CloseTutorial("FirstTimeBirdLoaded");
        bird.firstTimeBirdAppear = false;
    }
    bird.startMove = false;
    bird.objectToMove->transform().localPosition = rules().birdDefaultPos;
    SetAllPlayerBools(false);
    StopCoroutine(kReActiveFillingFartBar);
    StopCoroutine(moveRandomHeadCoroutine);
    StopTheWatcher();
    FreezeForSpecial(PlayState::Phase::Calming);
    StartCoroutine("StartDecreasingSuspicionSlider", StartDecreasingSuspicionSlider());
}

// ---- Tuning panel ----------------------------------------------------------------------

void LevelController::Set() {
    std::optional<int> low, high;
    if (rules().hasWaitress) {
        low = WholeNumber(minValue->text);
        high = WholeNumber(maxValue->text);
        if (!low || !high || *low >= *high) {
            // A typing slip leaves the food as it was.
            Log::Error("Set: the food delay needs two whole numbers of seconds, the minimum below the maximum (got \"" +
                       minValue->text + "\" and \"" + maxValue->text + "\"); the food schedule is unchanged");
            return;
        }
    }
    StopCoroutine(kShowFood);
    CancelInvoke("ShowFoodAfterDelay");
    // Levels 3 and 4 only stop the food, for the rest of the scene.
    if (low && high)
        Invoke("ShowFoodAfterDelay", &LevelController::ShowFoodAfterDelay, static_cast<float>(Random::Range(*low, *high)));
}

void LevelController::ResetBirdTut() {
    if (!rules().hasBird) return;
    PlayerPrefs::DeleteAll();
    bird.firstTimeBirdAppear = true;
}
