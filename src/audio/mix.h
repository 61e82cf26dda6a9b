// How the game's sounds sit together: every clip is of one kind (a fart, a voice, a sting, a
// jingle, a loop, a sound of the interface), and each kind has its level in the mix. The
// window's mixer applies these; a clip on its own is made at full level.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace audio {

enum class Kind { Fart, Voice, Sting, Jingle, Loop, Interface };

// The kind of a clip by its name; a name we do not make counts as an interface sound.
Kind KindOf(std::string_view clipName);
// The gain a clip of this kind is played at (1 is the clip as made).
float GainOf(Kind kind);
// When a clip is made ahead of need, lowest first: what a held push changes to comes first,
// then what interrupts play, then the rest.
int MakingOrderOf(std::string_view clipName);
const char* NameOf(Kind kind);
// Whether a sound of this kind gives way (is ducked) while one that Ducks others plays.
bool DucksUnder(Kind kind);
// Whether a sound of this kind makes those that duck under it give way.
bool Ducks(Kind kind);
// Whether the leveller hears a clip and turns it down in a pile-up: everything but the places'
// loops (the room tone stays where it is made) and the ultra fart (the reward keeps its level).
bool Levelled(std::string_view clipName);

// What the window's mixer plays for a clip besides the clip itself. A push's fart that stops
// ends in a tail of its own (a sputter, a fall) rather than a cut: its name, empty for any
// other clip. The danger sting comes in a few takes, played in turn, so that one heard every
// few seconds is never quite the same: take 0 is the clip itself.
std::string TailOf(std::string_view clipName);
int TakesOf(std::string_view clipName);
std::string TakeName(std::string_view clipName, int take);
// Every clip the mixer may play for this one: itself, its other takes and its tail.
std::vector<std::string> PlayedFor(std::string_view clipName);

} // namespace audio
