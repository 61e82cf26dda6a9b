// Animator parameters and the expiry of unconsumed triggers.
#include "engine/animator.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {
// Animators holding a set trigger; checked once a frame.
std::vector<Weak<Component>>& WithTriggers() {
    // One list serves every animator. Its entries are weak, so an animator destroyed with a
    // trigger still set reads as null here and is dropped by the next ExpireTriggers.
    static std::vector<Weak<Component>> list;
    return list;
}
// Without an engine the frame counts as 0, so triggers can still be set and stamped.
uint64_t CurrentFrame() { return Engine::Exists() ? Engine::Current().frameCount : 0; }
} // namespace

Animator::Animator(std::initializer_list<std::string_view> bools,
                   std::initializer_list<std::string_view> triggers) {
    // Bools go first, and a name already declared is skipped, so a name given in both lists ends
    // up a bool.
    for (auto b : bools) DeclareBool(b);
    for (auto t : triggers) DeclareTrigger(t);
}

void Animator::DeclareBool(std::string_view name) {
    if (!Lookup(name)) params.push_back({std::string(name), AnimatorParameterType::Bool});
}
void Animator::DeclareTrigger(std::string_view name) {
    if (!Lookup(name)) params.push_back({std::string(name), AnimatorParameterType::Trigger});
}

Animator::Parameter* Animator::Lookup(std::string_view name) {
    // The pointer returned points into params, so a later declaration that grows the vector
    // invalidates it.
    for (auto& p : params)
        if (p.name == name) return &p;
    return nullptr;
}
const Animator::Parameter* Animator::Lookup(std::string_view name) const {
    for (auto& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

Animator::Parameter* Animator::LookupOrReport(std::string_view name, AnimatorParameterType type) {
    Parameter* p = Lookup(name);
    // A name declared with the other type is treated like a missing one: the caller gets null and
    // changes nothing.
    if (p && p->type == type) return p;
#ifndef NDEBUG
    static std::vector<std::string> reported;
    std::string key = std::string(name);
    // The list of reported names is shared by all animators and both types, so a name missing as a
    // bool is not logged again as a trigger.
    if (std::find(reported.begin(), reported.end(), key) == reported.end()) {
        reported.push_back(key);
        Log::Info("Animator has no " + std::string(type == AnimatorParameterType::Bool ? "bool" : "trigger") +
                  " parameter \"" + key + "\"");
    }
#endif
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = LookupOrReport(name, AnimatorParameterType::Bool)) p->value = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Lookup(name);
    return p && p->type == AnimatorParameterType::Bool && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter* p = LookupOrReport(name, AnimatorParameterType::Trigger);
    if (!p) return;
    p->value = true;
    // Setting a trigger that is still set stamps it anew, which extends its life, and counts as
    // another firing.
    p->setFrame = CurrentFrame();
    ++p->fired;
    auto& list = WithTriggers();
    // Comparing with the last entry stops repeats when one animator sets several triggers in a
    // row. Sets in the order A, B, A still list A twice; the second visit finds the same
    // parameters.
    if (list.empty() || list.back().Get() != this) list.push_back(Weak<Component>(this));
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Lookup(name); p && p->type == AnimatorParameterType::Trigger) p->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Lookup(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* p = Lookup(name);
    if (!p || p->type != AnimatorParameterType::Trigger || !p->value) return false;
    p->value = false;
    return true;
}

int Animator::TriggerCount(std::string_view name) const {
    const Parameter* p = Lookup(name);
    return p ? p->fired : 0;
}

void Animator::ExpireTriggers(uint64_t frame) {
    auto& list = WithTriggers();
    if (list.empty()) return;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [frame](const Weak<Component>& w) {
                                  // The cast holds because SetTrigger is what fills the list, and
                                  // it adds animators.
                                  auto* a = static_cast<Animator*>(w.Get());
                                  if (!a) return true;
                                  bool pending = false;
                                  for (auto& p : a->params) {
                                      if (p.type != AnimatorParameterType::Trigger || !p.value) continue;
                                      // A trigger set in frame 10 survives the call for frame 11,
                                      // since 11 > 11 is false, and is cleared by the call for
                                      // frame 12. Whoever consumes it thus has all of frame 11.
                                      if (frame > p.setFrame + 1)
                                          p.value = false;
                                      else
                                          pending = true;
                                  }
                                  // An animator with nothing pending leaves the list; its next
                                  // SetTrigger puts it back.
                                  return !pending;
                              }),
               list.end());
}

} // namespace engine
