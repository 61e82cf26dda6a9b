// What the specials share (the ultra fart and the bird's calming): the watching onlooker looks
// away, the controls rest, the filling stops, the praise, the warning and the strain go, and
// the scene dims; and how the scene dims and brightens again.
#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr Color kDim{0.5f, 0.5f, 0.5f, 1};

void Tint(Component* target, Color color) {
    if (!target) return;
    if (auto* image = target->gameObject().GetComponent<Image>()) image->color = color;
}
void Tint(GameObject* target, Color color) {
    if (!target) return;
    if (auto* image = target->GetComponent<Image>()) image->color = color;
}
} // namespace

void LevelController::SetAllPlayerBools(bool value) {
    for (const auto& p : playerAnimController->parameters())
        if (p.type == AnimatorParameterType::Bool) playerAnimController->SetBool(p.name, value);
}

void LevelController::StopTheWatcher() {
    customerWatching = false;
    if (rules().hasToiletCharacters) {
        QuietTheToiletCharacter();
        onlookers[0].animator->SetBool("LookBack", false);
        onlookers[0].meter->gameObject().SetActive(false);
        return;
    }
    ShowMeterOf(customerIndex, false);
    OnlookerAt(customerIndex).animator->SetBool("TurnHead", false);
}

void LevelController::FreezeForSpecial(PlayState::Phase special) {
    play.BeginSpecial(special);
    fartBar.invokeIsRepeating = false;
    CancelInvoke("FillIncomingFartBar");
    StopCoroutine(fartBar.fillIncomingBarCoroutine);
    greatTextAnim->SetActive(false);
    amazingTextAnim->SetActive(false);
    fartBar.ClearWarning();
    fartBar.holdFartAudioSource->Stop();
    DullScene(kDim);
    playerAnimController->SetBool("HoldFart", false);
}

// The onlookers dim with the place (in the pools their lifted-out figures stand in for them),
// and so does the waitress.
void LevelController::DullScene(Color _color) {
    const LevelRules& r = rules();
    if (r.figuresStandInForOnlookers)
        for (GameObject* picture : charactersUltraFartImage) Tint(picture, _color);
    else
        for (Onlooker& who : onlookers) Tint(who.animator, _color);
    if (r.hasWaitress) Tint(waitress.animator, _color);  // her picture, wherever it stands in her walk
    for (Transform* extra : extraObjs) {
        Tint(&extra->gameObject(), _color);
        for (auto& child : extra->gameObject().children()) Tint(child.get(), _color);
    }
}
