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

float GainOf(Kind) { return 1.0f; }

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
