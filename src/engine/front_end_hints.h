// What a game tells the front ends about itself, as plain data: the front ends (the window,
// and any other) know no game, so the game hands over how its animators' states look when a
// pose picture is missing, which keys stand for which of its controls, how it pauses, how its
// screen curtains and pop-up words are told apart, where its gauges turn dangerous, whether its
// sound is off and how its placeholder sounds are voiced. The game sets them when it registers
// its scenes; a front end reads them through GameFrontEnd(). The other way, a front end says
// what it can do for the game (FrontEndOffer).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {
struct AudioClip;
class Scene;
} // namespace engine

namespace engine {

// How one animator parameter shows while it is on (a bool) or just fired (a trigger).
struct PoseHint {
    std::string parameter;
    std::string suffix;  // the pose picture is "<rest sprite>_<suffix>"; empty: none
    int rank = 0;        // the strongest picture wins
    float tiltDegrees = 0;
    Color tint{1, 1, 1, 1};
    std::string badge;    // the word shown when the picture is missing; empty: none
    bool sticky = false;  // a trigger that holds its pose until the next sticky one
};

// A key that works one of the game's controls, found by the field that holds it or else by
// its object name.
struct ControlKey {
    std::string key;  // "space", "h": the key's name, lower case
    std::string field;
    std::string object;
    bool held = false;  // held down like a finger while the key is; else a press and a click
};

// What a placeholder tone sounds like, by words in the clip's name.
enum class ToneVoice { Buzz, Speech, Loop, Chime };
struct ToneWords {
    std::string word;
    ToneVoice voice;
};

struct FrontEndHints {
    std::vector<PoseHint> poses;
    std::vector<ControlKey> controlKeys;
    std::vector<std::string> gameKeys;  // keys handed to the game as they are
    std::string pauseOperation;         // the scene operation that pauses; a scene without it does not
    std::string pauseControl;           // ...and only while this control (a field) is shown and usable
    float dangerFraction = 1;           // gauges flash from this fraction of their range on
    std::vector<ToneWords> toneWords;   // the first word found in a clip's name picks its voice
    // An animator with both triggers is a screen curtain: the first covers the screen, the
    // second uncovers it. Empty: no curtains.
    std::string curtainCover, curtainUncover;
    // An overlay picture whose sprite starts so (a praise word) pops in, stays a while and
    // fades by itself, however long the game leaves it up. Empty: none does.
    std::string popUpSpritePrefix;
    // The picture of a hand that points at what a dimmed tutorial asks the player to tap; empty:
    // a plain shape points.
    std::string tapHandSprite;
    std::function<bool()> muted;        // the player has turned the sound off; empty: never
    std::function<void()> toggleMuted;  // turns it over (the M key); empty: nothing to turn
    // Every clip the scene just built may play, asked once as it starts, so that a front end
    // can make them ahead of play; empty: each is made as it is first played.
    std::function<std::vector<AudioClip*>(const Scene&)> sceneClips;
};

// The hints of the game that registered its scenes last (empty until then).
FrontEndHints& GameFrontEnd();

// What the front end running the game can do for it: set while it runs, empty otherwise.
struct FrontEndOffers {
    std::function<void()> toggleFullScreen;  // full screen and back; empty: the front end cannot
};
FrontEndOffers& FrontEndOffer();

} // namespace engine
