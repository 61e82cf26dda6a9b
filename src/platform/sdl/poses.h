// How a character's placeholder picture follows its animator until the finished art exists:
// each bool parameter that is on may lean the picture, tint it and add a word in a bubble
// above it; a trigger the front end consumes gives a short bounce and its word. Parameters
// the table does not know still show their name, so a new one is never invisible.
#pragma once
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {
class Animator;
}

namespace sdl {

struct PoseEffect {
    float tiltDegrees = 0;            // counter-clockwise
    engine::Color tint{1, 1, 1, 1};
    std::string badge;                // empty: no word
};

// The effect of one parameter being on (a bool) or having just fired (a trigger).
PoseEffect PoseFor(std::string_view parameter);

// The combined pose of an animator's bools that are on: tilts add, tints multiply, the words
// join with " · " (at most three).
PoseEffect PoseOf(const engine::Animator& animator);

// A fade animator declares both "Start" and "Stop" triggers; its object is a screen curtain.
bool IsFadeAnimator(const engine::Animator& animator);

} // namespace sdl
