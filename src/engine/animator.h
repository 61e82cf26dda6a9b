// Animators: named bool and trigger parameters declared by scene data. The front end's
// per-character state machine turns them into pictures; a disabled animator freezes its
// character in the current pose.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

class Animator : public ComponentOf<Animator> {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        bool value = false;        // bool value, or whether the trigger is set
        uint64_t setFrame = 0;     // frame a trigger was set in
        int fired = 0;             // how many times a trigger was set (for traces and tests)
    };

    Animator() = default;
    Animator(std::initializer_list<std::string_view> bools,
             std::initializer_list<std::string_view> triggers = {});
    void DeclareBool(std::string_view name);
    void DeclareTrigger(std::string_view name);

    // Setting an undeclared name does nothing (a debug build logs it once per name).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // The state machine takes a set trigger; true if it was set.
    bool ConsumeTrigger(std::string_view name);
    int TriggerCount(std::string_view name) const;
    const std::vector<Parameter>& parameters() const { return params; }
    bool HasParameter(std::string_view name) const { return Lookup(name) != nullptr; }

    // Clears triggers that nobody consumed by the end of the frame after they were set.
    static void ExpireTriggers(uint64_t frame);

    const char* TypeName() const override { return "Animator"; }

private:
    Parameter* Lookup(std::string_view name);
    const Parameter* Lookup(std::string_view name) const;
    Parameter* LookupOrReport(std::string_view name, AnimatorParameterType type);
    std::vector<Parameter> params;
};

} // namespace engine
