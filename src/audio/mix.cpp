// The kinds of the game's clips and their levels in the mix.
#include "audio/mix.h"

#include "audio/voice_lines.h"

namespace audio {

Kind KindOf(std::string_view name) {
    if (FindVoiceLine(name).cast) return Kind::Voice;
    if (name.starts_with("bg_") || name == "bird_flap") return Kind::Loop;
    if (name.starts_with("fart_") || name == "ultra_fart" || name == "hold_strain" || name.starts_with("toilet_noise"))
        return Kind::Fart;
    if (name == "danger_sting" || name == "about_to_blow") return Kind::Sting;
    if (name == "level_complete" || name == "food_appear" || name == "raw_food_eaten") return Kind::Jingle;
    return Kind::Interface;
}

// Measured through ffmpeg's ebur128 on each clip alone: a default fart about -14 LUFS, the
// medium one -12, the huge one -11, the danger sting -13.5, voices about -13.5, the jingle -12 (at least as loud as
// a fart: it is the reward) and the places' loops 13 to 15 LU under the effects. A level's
// play, busy with farts and remarks, comes out about -15 LUFS; the limiter takes the peaks.
float GainOf(Kind kind) {
    switch (kind) {
    case Kind::Fart: return 1.4f;
    case Kind::Voice: return 1.5f;
    case Kind::Sting: return 1.45f;
    case Kind::Jingle: return 1.4f;
    case Kind::Loop: return 1.45f;
    case Kind::Interface: return 1.0f;
    }
    return 1.0f;
}

// Farts are what the player holds down for seconds; voices and stings are short and carry the
// news (someone looks, someone remarks), so the farts make room for them.
bool DucksUnder(Kind kind) { return kind == Kind::Fart; }
bool Ducks(Kind kind) { return kind == Kind::Voice || kind == Kind::Sting; }
// The first push: before it, only the scene's own loop and the interface sound.
bool BeginsPlay(Kind kind) { return kind == Kind::Fart; }

const char* NameOf(Kind kind) {
    switch (kind) {
    case Kind::Fart: return "fart";
    case Kind::Voice: return "voice";
    case Kind::Sting: return "sting";
    case Kind::Jingle: return "jingle";
    case Kind::Loop: return "loop";
    case Kind::Interface: return "interface";
    }
    return "interface";
}

} // namespace audio
