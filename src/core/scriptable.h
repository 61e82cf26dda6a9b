// What the main component of a scene (a level controller, the menu) shows to `simulate` and
// to tests: its controls by field name, its public operations by name, and its state.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_writer.h"
#include "engine/object.h"

class Inspectable {
public:
    virtual ~Inspectable() = default;
    // The object of the control held by a field ("pushBtn", "foodObjBtn"), or nullptr.
    virtual engine::GameObject* ControlByField(std::string_view field) const = 0;
    // Calls a public operation by name with an optional argument. False when there is no such
    // operation or the argument does not fit it.
    virtual bool CallOperation(std::string_view name, const std::optional<std::string>& arg) = 0;
    virtual std::vector<std::string> OperationNames() const = 0;
    // Writes the state's keys into an open JSON object.
    virtual void WriteState(JsonWriter& out) const = 0;
    // Whether the scene could be paused now: time runs (no pause or tutorial holds it already).
    virtual bool CanPause() const { return true; }
};

// The scene's inspectable component, or nullptr.
Inspectable* FindInspectable();
