// How a character's picture follows its animator, by the game's table of poses
// (engine::GameFrontEnd). Each parameter may name a pose picture:
// while it is on, the character shows "<rest sprite>_<suffix>" when that file exists, the
// strongest such pose winning. A parameter whose picture is missing falls back to a lean, a
// tint and a word in a bubble, and one the table does not know shows its name, so that no
// state is ever invisible. Direction triggers stick until the next one; other triggers give
// a short bounce (and their picture or word for as long).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {
class Animator;
}

namespace view {

struct PoseEffect {
    float tiltDegrees = 0;            // counter-clockwise
    engine::Color tint{1, 1, 1, 1};
    std::string badge;                // empty: no word
    std::string suffix;               // the pose picture's suffix; empty: none
    int rank = 0;                     // the strongest picture wins
    bool sticky = false;              // a trigger that holds its pose until the next sticky one
};

// The effect of one parameter being on (a bool) or having just fired (a trigger).
PoseEffect PoseFor(std::string_view parameter);

// What the character looks like this frame.
struct PoseLook {
    std::string sprite;               // the picture to show
    float tiltDegrees = 0;
    engine::Color tint{1, 1, 1, 1};
    std::string badge;                // words of the states that have no picture
};

using HasPictureFn = std::function<bool(const std::string& sprite)>;

// The look of an animator's state over the rest sprite `rest`: `sticky` is the last sticky
// trigger (empty: none) and `pulse` a trigger still bouncing (empty: none). Tilts add, tints
// multiply, the words join with " · " (at most three).
PoseLook LookOf(const engine::Animator& animator, const std::string& rest, std::string_view sticky,
                std::string_view pulse, const HasPictureFn& hasPicture);

// The frames of an animator that has no parameters at all (a kitchen door, a loudspeaker):
// "<rest>_f2", "<rest>_f3"... shown in turn while it runs.
inline constexpr float kLoopFrameSeconds = 0.35f;

// A fade animator declares both of the game's curtain triggers (engine::FrontEndHints); its
// object is a screen curtain.
bool IsFadeAnimator(const engine::Animator& animator);

} // namespace view
