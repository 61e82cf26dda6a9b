// ButtonPressed: the Push and Hold buttons' presses go to the running level's controller,
// found through Global.currentLevel and the catalogue.
#include "level/button_pressed.h"

#include "core/global.h"
#include "level/level_catalog.h"
#include "level/level_controller.h"

LevelController* RunningLevelController() { return LevelNumbered(Global::currentLevel).running(); }

void ButtonPressed::OnPointerDown(engine::GameObject* selected) {
    if (!selected) return;
    LevelController* controller = RunningLevelController();
    if (!controller) return;
    if (selected->name == "PushBtn")
        controller->PushFart();
    else
        controller->HoldFart();
}

void ButtonPressed::OnPointerUp(engine::GameObject* selected) {
    if (!selected) return;
    LevelController* controller = RunningLevelController();
    if (!controller) return;
    if (selected->name == "PushBtn")
        controller->UnPushFart();
    else
        controller->UnHoldFart();
}
