// Makes a character play a random idle animation every 2 seconds while it stands idle.
// It sits beside the character's animator; "idle" is the animator's state with none of its
// bool parameters set (no turned head, no verdict, …) and the animator enabled.
#pragma once
#include <string>
#include <vector>

#include "engine/animator.h"

class AutomaticIdleBehaviour final : public engine::ComponentOf<AutomaticIdleBehaviour> {
public:
    float timer = 0;
    std::vector<std::string> idleTriggers{"Idle1", "Idle2"};
    engine::Animator* animator = nullptr;  // the animator that plays the state

    void Update() override;
    // The frame step of the state: fire a trigger when the timer has run out.
    void OnStateUpdate(engine::Animator& playing);
    const char* TypeName() const override { return "AutomaticIdleBehaviour"; }
};
