/*
 * Passes presses and releases on to the running level's controller. Both handlers make the same
 * name test, so pressing and releasing one object gives a matching pair of calls; without an
 * object or controller nothing happens.
 */
#include "level/button_pressed.h"

#include "level/level_controller.h"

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
