// How the game's sounds sit together: every clip is of one kind (a fart, a voice, a sting, a
// jingle, a loop, a sound of the interface), and each kind has its level in the mix. The
// window's mixer applies these; a clip on its own is made at full level.
#pragma once
#include <string_view>

namespace audio {

enum class Kind { Fart, Voice, Sting, Jingle, Loop, Interface };

// The kind of a clip by its name; a name we do not make counts as an interface sound.
Kind KindOf(std::string_view clipName);
// The gain a clip of this kind is played at (1 is the clip as made).
float GainOf(Kind kind);
const char* NameOf(Kind kind);
// Whether a sound of this kind gives way (is ducked) while one that Ducks others plays.
bool DucksUnder(Kind kind);
// Whether a sound of this kind makes those that duck under it give way.
bool Ducks(Kind kind);
// Whether a sound of this kind means the player's play has begun (until then a scene, such as
// the menu, is left as quiet as it is made).
bool BeginsPlay(Kind kind);

} // namespace audio
