// The kinds of the game's clips and their levels in the mix.
#include "audio/mix.h"

#include "audio/voice_lines.h"

namespace audio {

Kind KindOf(std::string_view name) {
    if (FindVoiceLine(name).cast) return Kind::Voice;
    if (name.starts_with("bg_") || name == "bird_flap") return Kind::Loop;
    if (name.starts_with("fart_") || name == "ultra_fart" || name == "hold_strain" || name.starts_with("toilet_noise"))
        return Kind::Fart;
    if (name.starts_with("danger_sting") || name == "about_to_blow" || name == "game_over_sting") return Kind::Sting;
    if (name == "level_complete" || name == "food_appear" || name == "raw_food_eaten") return Kind::Jingle;
    return Kind::Interface;
}

// Measured through ffmpeg's ebur128 on each clip alone (scripts/measure-sound): a default fart
// about -11.5 LUFS at its gain, the huge one -9, the danger sting -11, voices about -11, the
// jingle -9.5 (at least as loud as a fart: it is the reward) and the places' loops 10 to 18 LU
// under the effects. Nothing lifts the quiet stretches any more: these gains alone make a
// level's play, farts and remarks over its room tone, come out at -16 to -14 LUFS; the
// leveller only brings a pile-up down and the limiter takes the peaks.
float GainOf(Kind kind) {
    switch (kind) {
    case Kind::Fart: return 1.85f;
    case Kind::Voice: return 2.0f;
    case Kind::Sting: return 1.9f;
    case Kind::Jingle: return 1.85f;
    case Kind::Loop: return 1.6f;
    case Kind::Interface: return 1.0f;
    }
    return 1.0f;
}

// Farts are what the player holds down for seconds; voices and stings are short and carry the
// news (someone looks, someone remarks), so the farts make room for them.
bool DucksUnder(Kind kind) { return kind == Kind::Fart; }
bool Ducks(Kind kind) { return kind == Kind::Voice || kind == Kind::Sting; }
bool Levelled(std::string_view name) { return KindOf(name) != Kind::Loop && name != "ultra_fart"; }

int MakingOrderOf(std::string_view clipName) {
    switch (KindOf(clipName)) {
    case Kind::Fart: return 0;
    case Kind::Sting: return 1;
    case Kind::Voice: return 2;
    default: return 3;
    }
}

std::string TailOf(std::string_view name) {
    if (name == "fart_default" || name == "fart_medium" || name == "fart_huge") return std::string(name) + "_tail";
    return {};
}

int TakesOf(std::string_view name) { return name == "danger_sting" ? 3 : 1; }

std::string TakeName(std::string_view name, int take) {
    if (take <= 0 || take >= TakesOf(name)) return std::string(name);
    return std::string(name) + "_" + std::to_string(take + 1);
}

std::vector<std::string> PlayedFor(std::string_view name) {
    std::vector<std::string> all;
    for (int take = 0; take < TakesOf(name); ++take) all.push_back(TakeName(name, take));
    if (std::string tail = TailOf(name); !tail.empty()) all.push_back(std::move(tail));
    return all;
}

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
