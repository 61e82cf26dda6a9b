// The table of placeholder poses. Onlookers lean towards the player when they turn their head,
// the player leans back when farting and goes red when holding, and every state has a word.
#include "platform/sdl/poses.h"

#include "engine/animator.h"

namespace sdl {
namespace {

struct Row {
    const char* parameter;
    float tilt;
    engine::Color tint;
    const char* badge;
};

constexpr engine::Color kNone{1, 1, 1, 1};
constexpr engine::Color kGreen{0.80f, 1.00f, 0.70f, 1};
constexpr engine::Color kRed{1.00f, 0.70f, 0.70f, 1};
constexpr engine::Color kYellow{1.00f, 0.95f, 0.65f, 1};
constexpr engine::Color kAlarm{1.00f, 0.50f, 0.45f, 1};

const Row kRows[] = {
    // Onlookers.
    {"TurnHead", 10, kNone, "looking!"},
    {"LookBack", -8, kNone, "looking back"},
    {"LookLeft", 6, kNone, "<- looks"},
    {"LookRight", -6, kNone, "looks ->"},
    {"CaughtButNotSuspicious", 0, kYellow, "sniff... ?"},
    {"IsSuspicious", 0, kYellow, "suspicious ?"},
    {"PlayerCaught", 0, kAlarm, "BUSTED!"},
    // The player.
    {"IsFarting", -12, kGreen, "pfffft"},
    {"HoldFart", 0, kRed, "holding it"},
    {"UltimateFartStart", -18, kGreen, "ULTRA FART"},
    {"GetCaughtFront", 0, kAlarm, "caught!"},
    {"GetCaught", 0, kAlarm, "caught!"},
    // The waitress.
    {"Wait", 0, kNone, "waiting"},
    {"MoveLeft", 4, kNone, "<- walking"},
    {"MoveRight", -4, kNone, "walking ->"},
    {"CatchesFartingFront", 0, kYellow, "catches you!"},
    {"CatchesFartingLeft", 0, kYellow, "<- catches you!"},
    {"CatchesFartingRight", 0, kYellow, "catches you! ->"},
    {"PlayerFarted", 0, kAlarm, "you farted!"},
    // Idle fidgets: a bounce, no word.
    {"Idle1", 3, kNone, ""},
    {"Idle2", -3, kNone, ""},
    // Level-4 toilet characters.
    {"DoAnticipation", 0, kYellow, "getting ready"},
    {"DoFart", -10, kGreen, "PRRRT"},
};

} // namespace

PoseEffect PoseFor(std::string_view parameter) {
    for (const Row& row : kRows)
        if (parameter == row.parameter) return {row.tilt, row.tint, row.badge};
    return {0, kNone, std::string(parameter)};
}

PoseEffect PoseOf(const engine::Animator& animator) {
    PoseEffect pose;
    int words = 0;
    for (const auto& p : animator.parameters()) {
        if (p.type != engine::AnimatorParameterType::Bool || !p.value) continue;
        PoseEffect one = PoseFor(p.name);
        pose.tiltDegrees += one.tiltDegrees;
        pose.tint = {pose.tint.r * one.tint.r, pose.tint.g * one.tint.g, pose.tint.b * one.tint.b, 1};
        if (!one.badge.empty() && words < 3) {
            pose.badge += (words ? " \xC2\xB7 " : "") + one.badge;
            ++words;
        }
    }
    return pose;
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
