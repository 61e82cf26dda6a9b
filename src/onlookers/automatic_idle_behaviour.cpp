/*
 * Counts a timer down on each frame in which the animator is enabled and has no bool parameter
 * set, and fires a randomly chosen trigger once it runs out. Other frames pause the countdown
 * without resetting it.
 */
#include "onlookers/automatic_idle_behaviour.h"

#include "engine/engine.h"
#include "engine/random.h"

void AutomaticIdleBehaviour::Update() {
    if (!animator || !animator->enabled) return;
    for (auto& p : animator->parameters())
        if (p.type == engine::AnimatorParameterType::Bool && p.value) return;  // not idle
    OnStateUpdate(*animator);
}

void AutomaticIdleBehaviour::OnStateUpdate(engine::Animator& playing) {
    if (timer <= 0) {
        if (!idleTriggers.empty())
            playing.SetTrigger(idleTriggers[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(idleTriggers.size())))]);
        timer = 2;
    } else {
        timer -= engine::Time::deltaTime();
    }
}
