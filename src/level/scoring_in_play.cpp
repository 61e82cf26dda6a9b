// Scoring in play: an award's points (scoring/score.h), its floating text and praise picture,
// the score displays, the test bonus, and the hand-over to level complete when the target is
// reached in story play.
#include "scoring/score.h"

#include <string>

#include "engine/prefs.h"
#include "engine/random.h"
#include "level/level_controller.h"
#include "menu/start_menu.h"
#include "services/firebase_manager.h"
#include "services/google_play_games_manager.h"

using namespace engine;

namespace {

constexpr int kPraiseFrom = 40;
constexpr Vector3 kPopUpAt{0, -110, 0};

constexpr int kBonus = 50;
constexpr int kBonusBelow = 450;

// Shows one of the pictures on a praise object.
void Praise(GameObject* praise, const std::vector<std::string>& pictures) {
    if (!praise || pictures.empty()) return;
    if (auto* image = praise->GetComponent<Image>())
        image->sprite = pictures[static_cast<size_t>(Random::Range(0, static_cast<int>(pictures.size())))];
    praise->SetActive(true);
}

} // namespace

void LevelController::ReleaseScore(bool isUltraFartMove) { ReleaseScoreOf(Time::time() - startTime, isUltraFartMove); }

void LevelController::ReleaseScoreOf(float age, bool isUltraFartMove) {
    const int points = PointsForPush(age);
    if (points == 0) return;

    GameObject* popUp = Instantiate(scoreTextPrefab->gameObject(), &scoreTextPrefabParent->gameObject());
    popUp->transform().localPosition = kPopUpAt;
    if (auto* text = popUp->GetComponent<Text>()) text->text = "+" + std::to_string(points);

    score += points;
    scoreText->text = std::to_string(score);
    if (Transform* line = gameOverPanel->transform().Find("ScorePanel/Text"))
        if (auto* text = line->gameObject().GetComponent<Text>()) text->text = std::to_string(score);

    if (points >= kPraiseFrom) {
        if (isUltraFartMove)
            Praise(amazingTextAnim, ultraFartTexts);
        else
            Praise(greatTextAnim, hugeFartTexts);
    }

    // Online play has no target: the play goes on until it is lost.
    if (!GooglePlayGamesManager::isConnectedToGooglePlayServices && targetPoints <= static_cast<float>(score))
        LevelComplete();
}

void LevelController::IncreaseScore() {
    if (score < kBonusBelow) score += kBonus;
    scoreText->text = std::to_string(score);
}

void LevelController::LevelComplete() {
    _audio->PlayOneShot(levelCompleteAudioClip);
    // The panel shows what the player scored (the last push may have taken him past the goal).
    if (Transform* line = levelCompletePanel->transform().Find("ScorePanel/Text"))
        if (auto* text = line->gameObject().GetComponent<Text>()) text->text = std::to_string(score);
    Reset();
    StartCoroutine("PlaySomeAnim", PlaySomeAnim());
    if (FirebaseManager* analytics = FirebaseManager::Instance.Get())
        analytics->LogLevelCompletionEvent(std::to_string(level));
    StartMenu::canReviewApp = true;
    if (rules().hasNextLevel) PlayerPrefs::SetInt("LastPlayedLevel", level + 1);

    // Wired now; the buttons show only at the end of the reveal.
    auto wire = [this](const char* name, void (LevelController::*operation)()) {
        if (GameObject* object = levelCompletePanel->Find(name))
            if (auto* button = object->GetComponent<Button>()) button->AddListener([this, operation] { (this->*operation)(); });
    };
    if (rules().hasNextLevel) {
        wire("ShareBtn", &LevelController::Share);
        wire("NextLevel", &LevelController::LoadNextLevel);
    } else {
        wire("MenuBtn", &LevelController::GoBackToMainMenu);
        wire("ShareBtn", &LevelController::Share);
    }
}

LevelController::Routine LevelController::PlaySomeAnim() {
    co_await WaitForSeconds(0.5f);
    levelCompletePanel->SetActive(true);
    co_await WaitForSeconds(1.8f);
    _audio->PlayOneShot(thudAudioClip);
    for (const char* name : {"ScorePanel", "ImpressiveImgText"})
        if (GameObject* part = levelCompletePanel->Find(name)) part->SetActive(true);
    co_await WaitForSeconds(1);
    _audio->PlayOneShot(thudAudioClip);
    for (const char* name : {"ShareBtn", "NextLevel", "MenuBtn"})
        if (GameObject* button = levelCompletePanel->Find(name)) button->SetActive(true);
}
