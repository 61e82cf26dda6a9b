// The table of poses: for each animator parameter the scenes declare, its picture suffix and
// rank, and the lean, tint and word it falls back to when the picture is missing.
#include "platform/sdl/poses.h"

#include <vector>

#include "engine/animator.h"

namespace sdl {
namespace {

struct Row {
    const char* parameter;
    const char* suffix;
    int rank;
    float tilt;
    engine::Color tint;
    const char* badge;
    bool sticky = false;
};

constexpr engine::Color kNone{1, 1, 1, 1};
constexpr engine::Color kGreen{0.80f, 1.00f, 0.70f, 1};
constexpr engine::Color kRed{1.00f, 0.70f, 0.70f, 1};
constexpr engine::Color kYellow{1.00f, 0.95f, 0.65f, 1};
constexpr engine::Color kAlarm{1.00f, 0.50f, 0.45f, 1};

// Rank: a verdict beats a reaction, a reaction beats watching, watching beats walking.
const Row kRows[] = {
    // Onlookers.
    {"PlayerCaught", "verdict", 90, 0, kAlarm, "BUSTED!"},
    {"CaughtButNotSuspicious", "suspicious", 70, 0, kYellow, "sniff... ?"},
    {"IsSuspicious", "suspicious", 70, 0, kYellow, "suspicious ?"},
    {"TurnHead", "turned", 50, 10, kNone, "looking!"},
    {"LookBack", "looking_back", 50, -8, kNone, "looking back"},
    // The player.
    {"GetCaughtFront", "caught", 90, 0, kAlarm, "caught!"},
    {"GetCaught", "caught", 90, 0, kAlarm, "caught!"},
    {"LookLeft", "look_left", 70, 6, kNone, "<- looks"},
    {"LookRight", "look_right", 70, -6, kNone, "looks ->"},
    {"UltimateFartStart", "ultra", 60, -18, kGreen, "ULTRA FART"},
    {"IsFarting", "farting", 50, -12, kGreen, "pfffft"},
    {"HoldFart", "holding", 40, 0, kRed, "holding it"},
    // The waitress.
    {"PlayerFarted", "verdict", 90, 0, kAlarm, "you farted!"},
    {"CatchesFartingFront", "catch_front", 70, 0, kYellow, "catches you!"},
    {"CatchesFartingLeft", "catch_left", 70, 0, kYellow, "<- catches you!"},
    {"CatchesFartingRight", "catch_right", 70, 0, kYellow, "catches you! ->"},
    {"Wait", "waiting", 30, 0, kNone, "waiting"},
    {"MoveLeft", "walk_left", 10, 4, kNone, "<- walking", true},
    {"MoveRight", "walk_right", 10, -4, kNone, "walking ->", true},
    // Idle fidgets: a bounce, no word.
    {"Idle1", "", 0, 3, kNone, ""},
    {"Idle2", "", 0, -3, kNone, ""},
    // Level-4 toilet characters.
    {"DoFart", "letting_go", 70, -10, kGreen, "PRRRT"},
    {"DoAnticipation", "anticipation", 50, 0, kYellow, "getting ready"},
};

} // namespace

PoseEffect PoseFor(std::string_view parameter) {
    for (const Row& row : kRows)
        if (parameter == row.parameter) return {row.tilt, row.tint, row.badge, row.suffix, row.rank, row.sticky};
    return {0, kNone, std::string(parameter), "", 0, false};
}

PoseLook LookOf(const engine::Animator& animator, const std::string& rest, std::string_view sticky,
                std::string_view pulse, const HasPictureFn& hasPicture) {
    // The states in force: the bools that are on, the bouncing trigger, the held direction.
    std::vector<PoseEffect> states;
    for (const auto& p : animator.parameters())
        if (p.type == engine::AnimatorParameterType::Bool && p.value) states.push_back(PoseFor(p.name));
    if (!pulse.empty()) {
        PoseEffect e = PoseFor(pulse);
        // A fidget only bounces; its word, if any, is the renderer's own short bubble.
        if (!e.sticky && !e.suffix.empty()) {
            e.badge.clear();
            e.tiltDegrees = 0;
            e.tint = {1, 1, 1, 1};
            states.push_back(std::move(e));
        }
    }
    if (!sticky.empty()) states.push_back(PoseFor(sticky));

    PoseLook look{rest, 0, {1, 1, 1, 1}, {}};
    int best = -1;
    for (const PoseEffect& s : states)
        if (!s.suffix.empty() && s.rank > best && hasPicture(rest + "_" + s.suffix)) {
            best = s.rank;
            look.sprite = rest + "_" + s.suffix;
        }
    int words = 0;
    for (const PoseEffect& s : states) {
        // Drawn by a picture (its own or a stronger one's): nothing else to say.
        if (!s.suffix.empty() && (s.rank <= best || hasPicture(rest + "_" + s.suffix))) continue;
        if (s.sticky && best >= 0) continue;
        look.tiltDegrees += s.tiltDegrees;
        look.tint = {look.tint.r * s.tint.r, look.tint.g * s.tint.g, look.tint.b * s.tint.b, 1};
        if (!s.badge.empty() && words < 3) {
            look.badge += (words ? " \xC2\xB7 " : "") + s.badge;
            ++words;
        }
    }
    return look;
}

bool IsFadeAnimator(const engine::Animator& animator) {
    bool start = false, stop = false;
    for (const auto& p : animator.parameters()) {
        if (p.type != engine::AnimatorParameterType::Trigger) continue;
        start = start || p.name == "Start";
        stop = stop || p.name == "Stop";
    }
    return start && stop;
}

} // namespace sdl
