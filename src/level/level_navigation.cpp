// The ways out of a level and the pause: pause and resume with each level's list of sounds,
// restart, back to the menu after the fade, the next level (through the menu), the pause
// panel's how-to-play, share, and the general alpha fade the end of play uses.
#include "engine/engine.h"
#include "engine/scheduler.h"
#include "level/level_controller.h"
#include "menu/url_escape.h"
#include "services/build_settings.h"
#include "services/firebase_manager.h"
#include "services/platform_services.h"

using namespace engine;

namespace {
constexpr int kMenuScene = 0;
constexpr float kFadeOutTime = 1;

FirebaseManager* Analytics() { return FirebaseManager::Instance.Get(); }
} // namespace

std::vector<AudioSource*> LevelController::PauseList() const {
    std::vector<AudioSource*> list;
    if (rules().hasBird) list.push_back(bird.birdFlapAudioSource);
    if (rules().hasToiletCharacters) list.push_back(toiletCharsAudioSource[static_cast<size_t>(toiletCharIndex)]);
    // One by one: g++ 12 at -O3 warns falsely about an initializer-list insert here.
    for (AudioSource* source : {bgAudioSource, fartBar.aboutToBlowAudioSource, fartBar.holdFartAudioSource})
        list.push_back(source);
    return list;
}

void LevelController::PauseGame() {
    play.Pause();
    pausePanel->SetActive(true);
    // A source that is not playing stays as it is, so resuming leaves it silent.
    for (AudioSource* source : PauseList()) source->Pause();
}

void LevelController::ResumeGame() {
    play.Resume();
    pausePanel->SetActive(false);
    for (AudioSource* source : PauseList()) source->UnPause();
}

void LevelController::RestartGame() {
    if (FirebaseManager* analytics = Analytics()) analytics->RestartButtonClickedEvent();
    play.Leave(false);
    SceneManager::LoadScene(SceneManager::GetActiveSceneName());
}

void LevelController::GoBackToMainMenu() {
    // Paused or not, the fade and its wait must run; the controls rest meanwhile.
    play.Leave(true);
    fartBar.invokeIsRepeating = false;
    CancelInvoke("FillIncomingFartBar");
    StartCoroutine("LoadScene", LoadScene());
}

LevelController::Routine LevelController::LoadScene() {
    fadeInOutAnim->SetTrigger("Start");
    co_await WaitForSeconds(kFadeOutTime);
    SceneManager::LoadScene(kMenuScene);
}

// Completing a level stored the next one, which the menu preselects.
void LevelController::LoadNextLevel() { GoBackToMainMenu(); }

void LevelController::HTPCPressed() {
    if (FirebaseManager* analytics = Analytics()) analytics->LogHowToPlayPauseMenuClickedEvent();
}

void LevelController::Share() {
    if (FirebaseManager* analytics = Analytics()) analytics->LogShareButtonClickedEvent();
    PlatformServices::Sharing().ShareText(build_settings::StoreListingAddress());
}

std::string LevelController::MyEscapeURL(std::string url) { return EscapeURLWithSpacesAsPercent20(url); }

LevelController::Routine LevelController::FadeCanvasGroup(CanvasGroup* cg, float start, float end, float lerpTime) {
    const double began = Time::timeAsDouble();
    for (;;) {
        const double elapsed = Time::timeAsDouble() - began;
        // Reaches the end in the frame in which lerpTime has passed, as the routines' waits do.
        const bool done = elapsed + Scheduler::kEpsilon >= lerpTime;
        const float p = done ? 1.0f : static_cast<float>(elapsed / lerpTime);
        cg->alpha = start + (end - start) * Clamp01(p);
        if (done) co_return;
        co_await WaitForEndOfFrame();
    }
}
