// What a level shows to `simulate` and to tests: its controls by field name, its public
// operations by name, and its state under the game's original field names.
#include <functional>
#include <string>
#include <utility>

#include "core/operation_table.h"
#include "level/level_controller.h"

using namespace engine;

namespace {
// Backs both CallOperation and OperationNames, so one row here makes an operation callable by name
// and puts it in the list. A public method without a row, such as GameOver or LoadNextLevel, is
// reached by neither.
const Operation<LevelController> kOperations[] = {
    {"PushFart", &LevelController::PushFart},
    {"UnPushFart", &LevelController::UnPushFart},
    {"HoldFart", &LevelController::HoldFart},
    {"UnHoldFart", &LevelController::UnHoldFart},
    {"HoldButtonClicked", &LevelController::HoldButtonClicked},
    // Scoring, specials, end of play, navigation.
    {"PauseGame", &LevelController::PauseGame},
    {"ResumeGame", &LevelController::ResumeGame},
    {"RestartGame", &LevelController::RestartGame},
    {"GoBackToMainMenu", &LevelController::GoBackToMainMenu},
    {"HTPCPressed", &LevelController::HTPCPressed},
    {"Share", &LevelController::Share},
    {"IncreaseScore", &LevelController::IncreaseScore},
    {"Set", &LevelController::Set},
    {"ResetBirdTut", &LevelController::ResetBirdTut},
    {"ActivateBirdPressed", &LevelController::ActivateBirdPressed},
};
} // namespace

GameObject* LevelController::ControlByField(std::string_view field) const {
    // Built afresh on each call, so a lookup sees the pointers as they are now. ObjectOf brings
    // buttons and plain objects to the one type the pairs hold.
    const std::pair<const char*, GameObject*> controls[] = {
        {"pushBtn", ObjectOf(pushBtn)},
        {"holdBtn", ObjectOf(holdBtn)},
        {"foodObjBtn", ObjectOf(foodObjBtn)},
        {"foodObj", ObjectOf(foodObj)},
        {"rawFoodObj", ObjectOf(rawFoodObj)},
        {"foodObjBlocker", ObjectOf(foodObjBlocker)},
        {"foodObjBlockerBtn", ObjectOf(foodObjBlockerBtn)},
        {"objectToMove", ObjectOf(bird.objectToMove)},
        {"pauseBtn", ObjectOf(pauseBtn)},
    };
    // The match is on the whole name, case included: "pushBtn" is found, "PushBtn" falls through
    // to nullptr.
    for (auto& [name, object] : controls)
        if (field == name) return object;
    return nullptr;
}

bool LevelController::CallOperation(std::string_view name, const std::optional<std::string>& arg) {
    return CallFromTable<LevelController>(kOperations, *this, name, arg);
}

std::vector<std::string> LevelController::OperationNames() const {
    std::vector<std::string> names;
    AppendNames<LevelController>(kOperations, names);
    return names;
}

// Writes into an object the caller has already opened and leaves it open. It needs a controller
// past Awake, since rules() dereferences the pointer read there, and a scene that has set the bar,
// both buttons and the player's animator, which are used without a null check.
void LevelController::WriteState(JsonWriter& out) const {
    const LevelRules& r = rules();
    out.Field("level", level)
        .Field("score", score)
        .Field("gameOver", gameOver)
        .Field("fartProgress", fartBar.fartProgress)
        .Field("bar", fartBar.fartProgressBar->value())
        .Field("barMax", fartBar.fartProgressBar->maxValue)
        .Field("increaseBy", fartBar.increaseBy)
        .Field("someValue", fartBar.someValue)
        .Field("decreaseBy", fartBar.decreaseBy)
        .Field("playerFarting", playerFarting)
        .Field("startTime", startTime)
        .Field("holdFartStarted", fartBar.holdFartStarted)
        .Field("holdFartTargetValue", fartBar.holdFartTargetValue)
        .Field("currentFartCompleted", fartBar.currentFartCompleted)
        .Field("invokeIsRepeating", fartBar.invokeIsRepeating)
        .Field("customerWatching", customerWatching);
    // From here a field that the level's rules rule out is left out altogether, so a reader must
    // take a missing key as "not in this level", not as false or 0.
    if (r.watch != WatchKind::Supervisor) out.Field("customerIndex", customerIndex);
    if (r.hasWaitress) out.Field("waitressWatching", waitress.waitressWatching).Field("moveWaitress", waitress.moveWaitress);
    if (r.hasBird) out.Field("startMove", bird.startMove);
    out.Field("ultrafartStarted", ultrafartStarted);
    if (r.hasBird) out.Field("decreaseSusBarStarted", decreaseSusBarStarted);

    // Each onlooker's meter under the field names of its parts: the cast, then the waitress.
    struct MeterField {
        const char* timerName;
        const char* sliderName;
        const Onlooker* who;
    };
    // Gathered once so that the timers, the slider values and the sliders' visibility below share
    // the same names and order. An onlooker without names is skipped, having no key to be written
    // under. The entries point into the cast, which must not change during this call.
    std::vector<MeterField> fields;
    for (const Onlooker& who : onlookers)
        if (who.names) fields.push_back({who.names->watchTimer, who.names->meter, &who});
    if (r.hasWaitress && waitress.names) fields.push_back({waitress.names->watchTimer, waitress.names->meter, &waitress});
    out.Key("meters").BeginObject();
    // Timers are written even for an onlooker without a slider, so "meters" can hold a key whose
    // partner is absent from "sliders".
    for (auto& f : fields) out.Field(f.timerName, f.who->watchTimer);
    out.EndObject();
    out.Key("sliders").BeginObject();
    for (auto& f : fields)
        if (Slider* s = f.who->meter) out.Field(f.sliderName, s->value());
    out.EndObject();

    out.Key("active").BeginObject();
    // A null object gets no key, which keeps "the level has none" apart from "there but hidden".
    auto shown = [&](const char* name, GameObject* o) {
        if (o) out.Field(name, o->activeInHierarchy());
    };
    shown("gameOverPanel", gameOverPanel);
    shown("levelCompletePanel", levelCompletePanel);
    shown("pausePanel", pausePanel);
    shown("aboutToBlow", fartBar.aboutToBlow);
    shown("foodObj", foodObj);
    shown("rawFoodObj", rawFoodObj);
    shown("foodObjBlocker", foodObjBlocker);
    shown("pushBtn", ObjectOf(pushBtn));
    shown("holdBtn", ObjectOf(holdBtn));
    for (auto& f : fields)
        if (Slider* s = f.who->meter) shown(f.sliderName, &s->gameObject());
    // The number in the key is the position in sittingCharacter, not a customerIndex, and seats
    // without a "Slider" child leave gaps: if only the second has one, the sole key is
    // "sittingCharacter1/Slider". The temporary string lives until the call returns.
    for (size_t i = 0; i < sittingCharacter.size(); ++i)
        if (Transform* t = sittingCharacter[i]->Find("Slider"))
            shown(("sittingCharacter" + std::to_string(i) + "/Slider").c_str(), &t->gameObject());
    out.EndObject();

    out.Key("interactable").BeginObject();
    out.Field("pushBtn", pushBtn->interactable).Field("holdBtn", holdBtn->interactable);
    out.EndObject();

    out.Key("animator").BeginObject().Key("playerAnimController").BeginObject();
    // Only Bool parameters are written, each under its own name; other types are passed over.
    for (auto& p : playerAnimController->parameters())
        if (p.type == AnimatorParameterType::Bool) out.Field(p.name, p.value);
    // Closes two levels: the parameters' object, then "animator".
    out.EndObject().EndObject();
    // Unlike the objects above, this key is present even without a score text, as an empty string.
    out.Field("scoreText", scoreText ? scoreText->text : std::string());

    // Scoring, specials, end of play, navigation.
    WritePlayEndState(out);

    // Onlookers react.
    WriteOnlookersState(out);
}
