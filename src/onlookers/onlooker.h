// An onlooker: someone who watches the player and, if he sees him farting long enough, busts
// him (a seated customer, an animal at the zoo, the supervisor, the waitress). The scene gives
// him his parts (animator, meter, lines, where the view closes in); his cast says who he is
// (his face, how he picks his lines, whether he is captioned or announced). The level holds
// its cast as a list in the order the watch cycles number them (`customerIndex`).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "onlookers/character_caption.h"
#include "onlookers/watch_kind.h"

// How an onlooker picks a line (a clip index into his lines).
struct LineDraw {
    enum Kind { Fixed, Any, Fresh, Pool } kind = Fixed;
    int from = 0, to = 0;  // Fixed: `from`; Any and Fresh: a random integer in [from, to); Pool: the first line
};
constexpr LineDraw Always(int line) { return {LineDraw::Fixed, line, line + 1}; }
constexpr LineDraw AnyOf(int from, int to) { return {LineDraw::Any, from, to}; }
// A remark other than the one said last.
constexpr LineDraw FreshOf(int from, int to) { return {LineDraw::Fresh, from, to}; }
// Levels 1-2: each run of six draws yields the six lines from `first` on in random order.
constexpr LineDraw FromPool(int first) { return {LineDraw::Pool, first, first + 6}; }

// The field names of one onlooker's parts (`leftCharacterSlider`, `pointerDownTimerLeftCharacter`,
// `maleSounds`, ...), by which scripts and tests name them.
struct OnlookerNames {
    const char* animator;
    const char* meter;
    const char* watchTimer;
    const char* clips;
    const char* remarkPool;  // Pool draws only
    const char* verdictPool;
    bool Has(std::string_view fieldName) const;
};

// Owned by the level controller (its `onlookers`, or its waitress); lives as long as the level.
struct Onlooker {
    // ---- Given by the scene --------------------------------------------------------------
    engine::Animator* animator = nullptr;
    engine::Slider* meter = nullptr;        // his busted meter's display
    std::vector<engine::AudioClip*> clips;  // his lines: remarks, then verdicts
    engine::Vector2 closeIn;                // where a bust of his moves the scene, in world units

    // ---- Who he is (his cast) ------------------------------------------------------------
    const char* face = "CaughtButNotSuspicious";  // the suspicious face of a remark
    LineDraw remark, verdict;
    bool glanceRight = false;  // the player glances right at him when he remarks
    bool announced = false;    // level 3: the loudspeaker runs during his verdict
    bool captioned = false;    // levels 1-2: his lines show in the speech bubble...
    CharacterCaption::CharacterCaptionType captionType{};
    int anchor = 0;  // ...hanging by this entry of `characters`
    const OnlookerNames* names = nullptr;  // the field names of his parts
    bool looksBack = false;  // the supervisor: he watches by default and turns away to the toilets

    // ---- During play ---------------------------------------------------------------------
    float watchTimer = 0;                          // seconds he has seen the player farting
    std::vector<int32_t> remarkPool, verdictPool;  // Pool draws: the lines left in this run

    // He sees the player farting for `seconds` more; his meter shows how much of `eye` (the
    // seconds that fill it) he has seen. True once he has seen enough to bust him.
    bool Watch(float seconds, float eye);
    // The bird calms him by `seconds`; his meter shows the seconds left. True while any remain shown.
    bool Calm(float seconds);

    // His part of a watch cycle. A seated onlooker turns his head to the player and back; the
    // supervisor turns back to the player from the toilets, and away to them again. His meter
    // shows while he watches.
    void TurnToPlayer();   // his head turns ("TurnHead"), or he stops looking back ("LookBack")
    void StartWatching();  // his meter shows
    void TurnAway();       // his meter hides; his head turns back, or he looks back at the toilets
    // What his meter, while it is up, tells the player: that farting now fills it (`watched`:
    // he watches, in play), or how much he has seen. Telling neither - empty, and he does not
    // watch (his watch is ending, the play is over, the bird calms the others) - it draws nothing.
    void ShowMeterWhile(bool watched);

    // Draws a line; `last` is the remark said last (a Fresh draw avoids it).
    int32_t DrawRemark(int32_t last) { return Draw(remark, remarkPool, last); }
    int32_t DrawVerdict() { return Draw(verdict, verdictPool, -1); }
    static int32_t Draw(const LineDraw& how, std::vector<int32_t>& pool, int32_t last);
};

// The cast of a kind of watch, in customerIndex order, with who each one is; the scene then
// gives them their parts.
std::vector<Onlooker> CastOf(WatchKind watch);
// The waitress of levels 1-2, as an onlooker.
Onlooker WaitressOnlooker();
