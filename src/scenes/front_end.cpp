// What the game hands the front ends (engine/front_end_hints.h): the looks of its animators'
// states, its keys, its pause, its curtains and praise words, where its bar turns dangerous, its
// sound switch and how its placeholder sounds are voiced.
#include "scenes/scenes.h"

#include "engine/front_end_hints.h"
#include "level/fart_bar.h"
#include "scenes/sound_screen_buttons.h"

namespace scenes {
namespace {

using engine::Color;
constexpr Color kNone{1, 1, 1, 1};
constexpr Color kGreen{0.80f, 1.00f, 0.70f, 1};
constexpr Color kRed{1.00f, 0.70f, 0.70f, 1};
constexpr Color kYellow{1.00f, 0.95f, 0.65f, 1};
constexpr Color kAlarm{1.00f, 0.50f, 0.45f, 1};

// For each animator parameter the scenes declare: its picture suffix and rank, and the lean,
// tint and word it falls back to when the picture is missing. Rank: a verdict beats a
// reaction, a reaction beats watching, watching beats walking.
std::vector<engine::PoseHint> Poses() {
    return {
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
        // The office's toilet characters.
        {"DoFart", "letting_go", 70, -10, kGreen, "PRRRT"},
        {"DoAnticipation", "anticipation", 50, 0, kYellow, "getting ready"},
    };
}

} // namespace

engine::FrontEndHints FrontEndHints() {
    engine::FrontEndHints hints;
    hints.poses = Poses();
    // Space holds Push for as long as it is down; H is a press of Hold.
    hints.controlKeys = {{"space", "pushBtn", "PushBtn", true}, {"h", "holdBtn", "HoldBtn", false}};
    hints.gameKeys = {"c"};  // the office's shortcut that sends the bird
    hints.pauseOperation = "PauseGame";
    hints.pauseControl = "pauseBtn";
    hints.dangerFraction = FartBar::kAboutToBlow / static_cast<float>(FartType::SMALL);
    hints.curtainCover = "Start";
    hints.curtainUncover = "Stop";
    hints.popUpSpritePrefix = "text_";  // the praise words
    hints.tapHandSprite = "tutorial_hand";
    hints.muted = Muted;
    hints.toggleMuted = ToggleMuted;
    hints.sceneClips = TakeSceneClips;
    hints.toneWords = {{"fart", engine::ToneVoice::Buzz},     {"blow", engine::ToneVoice::Buzz},
                       {"blast", engine::ToneVoice::Buzz},    {"voice", engine::ToneVoice::Speech},
                       {"remark", engine::ToneVoice::Speech}, {"verdict", engine::ToneVoice::Speech},
                       {"bg", engine::ToneVoice::Loop},       {"background", engine::ToneVoice::Loop},
                       {"ambient", engine::ToneVoice::Loop},  {"loop", engine::ToneVoice::Loop},
                       {"music", engine::ToneVoice::Loop}};
    return hints;
}

} // namespace scenes
