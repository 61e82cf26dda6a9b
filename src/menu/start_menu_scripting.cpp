// What the menu shows to `simulate` and to tests: its controls by field name, its public
// operations by name (SelectLevel takes the level index), and its state.
#include <charconv>
#include <string>
#include <utility>

#include "core/operation_table.h"
#include "menu/start_menu.h"

using namespace engine;

namespace {
// CallOperation and OperationNames both read this table, so one new row makes an operation both
// callable and listed. The names are matched as text by callers, so renaming one breaks them.
const Operation<StartMenu> kOperations[] = {
    {"HTPClicked", &StartMenu::HTPClicked},
    {"MenuBtnClicked", &StartMenu::MenuBtnClicked},
    {"SelectOtherLevels", &StartMenu::SelectOtherLevels},
    {"Share", &StartMenu::Share},
    {"LeaveReview", &StartMenu::LeaveReview},
    {"StoryModeClicked", &StartMenu::StoryModeClicked},
    {"OnlineModeClicked", &StartMenu::OnlineModeClicked},
    {"PostScoreLevel1", &StartMenu::PostScoreLevel1},
    {"PostScoreLevel2", &StartMenu::PostScoreLevel2},
};

} // namespace

GameObject* StartMenu::ControlByField(std::string_view field) const {
    // Built afresh on each call, so it reflects the fields as they are now.
    const std::pair<const char*, GameObject*> controls[] = {
        {"startGameButton", ObjectOf(startGameButton)},
        {"menuBtn", menuBtn},
        {"htpBtn", htpBtn},
    };
    for (auto& [name, object] : controls)
        if (field == name) return object;
    // "levels[0]" to "levels[3]": the level entries.
    for (size_t i = 0; i < levels.size(); ++i)
        if (field == "levels[" + std::to_string(i) + "]") return ObjectOf(levels[i]);
    return nullptr;
}

// SelectLevel is handled apart from the table because its text argument must first become an
// index. True means the call was accepted, even if that level was already selected.
bool StartMenu::CallOperation(std::string_view name, const std::optional<std::string>& arg) {
    if (name == "SelectLevel") {
        if (!arg) return false;
        int index = 0;
        const char* end = arg->data() + arg->size();
        auto [ptr, ec] = std::from_chars(arg->data(), end, index);
        // The whole argument must be a number: "2" passes, while "2x" leaves text over and ""
        // yields no number. With four levels "4" is refused too, since indices end at 3.
        if (ec != std::errc() || ptr != end || index < 0 || index >= static_cast<int>(levels.size())) return false;
        SelectLevel(index);
        return true;
    }
    return CallFromTable<StartMenu>(kOperations, *this, name, arg);
}

std::vector<std::string> StartMenu::OperationNames() const {
    // Added by hand because it has no row in the table.
    std::vector<std::string> names{"SelectLevel"};
    AppendNames<StartMenu>(kOperations, names);
    return names;
}

void StartMenu::WriteState(JsonWriter& out) const {
    out.Field("selectedLevelIndex", selectedLevelIndex)
        .Field("canClick", canClick)
        .Field("levelToLoad", levelToLoad)
        .Field("waypointNumber", waypointNumber)
        .Field("moveAnt", moveAnt)
        .Field("rotateObj", rotateObj);
    // Without an ant both keys are left out rather than written as zeros.
    if (antObj) {
        const Vector3 at = antObj->localPosition;
        out.Key("antPosition").BeginArray().Value(at.x).Value(at.y).Value(at.z).EndArray();
        out.Field("antAngle", antObj->localRotation.EulerAngles().z);
    }
    out.Field("canReviewApp", canReviewApp)
        .Field("isConnectedToGooglePlayServices", GooglePlayGamesManager::isConnectedToGooglePlayServices);

    // What the player sees: which page, which level's picture, which mode is lit, and whether
    // the sign-in holds the buttons.
    out.Field("page", htpBtn && !htpBtn->activeSelf() ? "howToPlay" : "menu");
    // Stays -1 when no picture is active. The value comes from the pictures themselves, so during
    // a fade it can still name the old level while selectedLevelIndex already holds the new one.
    int shown = -1;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (GameObject* picture = PictureOf(i); picture && picture->activeSelf()) shown = i;
    out.Field("levelPictureShown", shown);
    if (storyModeBtnBG && onlineModeBtnBG)
        out.Field("storyModeBtnBG", storyModeBtnBG->enabled).Field("onlineModeBtnBG", onlineModeBtnBG->enabled);
    // One locked button makes this false; an empty list reports true.
    bool interactable = true;
    for (Button* button : buttons) interactable = interactable && button->interactable;
    out.Field("buttonsInteractable", interactable);
}
