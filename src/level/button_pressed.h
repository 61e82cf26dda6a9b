// The input component on the Push and Hold buttons: turns pointer presses into calls on the
// running level's controller. It reads the selected object that the pointer event carries,
// so the button's own identity is its object's name ("PushBtn" pushes, anything else holds).
#pragma once
#include "engine/object.h"

class ButtonPressed final : public engine::ComponentOf<ButtonPressed> {
public:
    void OnPointerDown(engine::GameObject* selected) override;
    void OnPointerUp(engine::GameObject* selected) override;
    bool HandlesPointer() const override { return true; }
    const char* TypeName() const override { return "ButtonPressed"; }
};
