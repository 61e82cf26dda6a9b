// A scene component's public operations without arguments, by name (what `simulate` and the
// tests call), and its controls' objects whatever the field holds. One table per class; the
// lookups are the same for every class.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

template <class T>
struct Operation {
    const char* name;
    void (T::*call)();
};

// Calls the operation of that name on `target`. False when there is none, or an argument was
// given (these operations take none).
template <class T>
bool CallFromTable(std::span<const Operation<T>> table, T& target, std::string_view name,
                   const std::optional<std::string>& arg) {
    for (const Operation<T>& op : table)
        if (name == op.name) {
            if (arg) return false;
            (target.*op.call)();
            return true;
        }
    return false;
}

template <class T>
void AppendNames(std::span<const Operation<T>> table, std::vector<std::string>& names) {
    for (const Operation<T>& op : table) names.emplace_back(op.name);
}

// The object of a control held by a field of any of these kinds.
inline engine::GameObject* ObjectOf(engine::Component* c) { return c ? &c->gameObject() : nullptr; }
inline engine::GameObject* ObjectOf(engine::GameObject* o) { return o; }
inline engine::GameObject* ObjectOf(engine::Transform* t) { return t ? &t->gameObject() : nullptr; }
