// The level's start-up: the rules read from its entry, the first schedules, and the start-up
// routine that begins filling the bar and the watch cycles; and the level's end.
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "level/level_catalog.h"
#include "level/level_controller.h"
#include "services/google_play_games_manager.h"

using namespace engine;

// The time scale outlives the scene. Each way out lets time run, but a pause in the same frame
// (two thumbs), or in the frame the menu's fade ends, would stop it again before the load and
// leave the next scene frozen; so the level's end itself lets it run.
void LevelController::OnDestroy() { play.Release(); }

// Runs when the scene starts (the scene's objects are all in place by then).
void LevelController::Awake() {
    // The scene's `level` picks the entry (GameManager serves two levels, and any class may
    // serve a level added later); every number and switch of play is read from it here.
    rules_ = &RulesFor(level);
    const LevelRules& r = rules();
    if (r.watch != cast_)
        Log::Error("Level " + std::to_string(level) + ": its entry's watch is not the cast of " + TypeName() +
                   "; its onlookers play as that class's");
    fartBar.someValue = r.someValue;
    requiredHoldTime = r.requiredHoldTime;
    Global::currentLevel = level;
    Register();
    play.Bind(pushBtn, holdBtn);
    fartBar.fartSize = static_cast<float>(FartType::SMALL);
    fartBar.farts = FartType::SMALL;
    InvokeRepeating("IncreseFartRateByTIme", &LevelController::IncreseFartRateByTIme, 0, 30);
    multipleValue = r.multipleValue;
    fartBar.decreaseBy = r.decreaseBy;
    defaultFartAudioClip = fartAudioSource->clip;
    characterTargetPos = r.characterTargetPos;
    playerObj = PlayerPicture();
    StartGame();
    if (r.hasWaitress) {
        minValue->text = "0";
        maxValue->text = "60";
        firstTimeFoodAppear = PlayerPrefs::GetInt("FirstTimeLoaded") != 1;
        firstTimeRawFoodAppear = PlayerPrefs::GetInt("FirstTimeRawFoodLoaded") != 1;
    } else {
        bird.firstTimeBirdAppear = PlayerPrefs::GetInt("FirstTimeBirdLoaded") != 1;
    }
    if (r.remembersCoupleGirl) coupleGirlDefaultSprite = girlWithMan->GetComponent<Image>()->sprite;
    PlayerPrefs::SetInt("LastPlayedLevel", level);
    if (GooglePlayGamesManager::isConnectedToGooglePlayServices) {
        fiveHundredScorePanelText->SetActive(false);
        scoreText->transform().localPosition = {0, -20, 0};
    }
}

void LevelController::StartGame() {
    fartBar.currentFartCompleted = true;
    if (rules().hasWaitress) {
        int index = Random::Range(0, static_cast<int>(characters.size()));
        waitress.targetPos = characters[static_cast<size_t>(index)]->localPosition;
        if (rules().waitressSeatUsesOwnHeight) {
            waitress.targetPos.y = waitress.waitressObj->localPosition.y;
            waitress.targetPos.z = waitress.waitressObj->localPosition.z;
        }
        SetupWaitress();
    }
    StartCoroutine(StartWithDelay());
}

LevelController::Routine LevelController::StartWithDelay() {
    co_await WaitForSeconds(0.2f);
    const LevelRules& r = rules();
    if (r.seatedFromCharacters) {
        sittingCharacter.push_back(characters[1]);
        sittingCharacter.push_back(characters[3]);
    }
    if (r.supervisorWatchesFromStart) {
        customerWatching = true;
        _audio->PlayOneShot(dangerWhenSomeoneSeeYou);
        onlookers[0].meter->gameObject().SetActive(true);
    }
    moveRandomHeadCoroutine = StartCoroutine(MoveRandomHead(r.firstWatchDelay));
    // A hold clicked before now holds the bar: its own end starts the filling.
    if (!fartBar.holdFartStarted) {
        fartBar.fartProgress = fartBar.Shown();
        ScheduleFilling();
    }
    fartBar.currentFartCompleted = false;
    co_await WaitForSeconds(2);
    if (auto* button = foodObjBtn->GetComponent<Button>()) button->AddListener([this] { ActivateUltraFartMove(); });
    Invoke("ShowFoodAfterDelay", &LevelController::ShowFoodAfterDelay, static_cast<float>(Random::Range(0, 60)));
    if (r.hasBird)
        Invoke("ShowBirdAfterDelay", &LevelController::ShowBirdAfterDelay, static_cast<float>(Random::Range(10, 15)));
}
