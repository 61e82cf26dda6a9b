// The sound and vibration on/off buttons and the full-screen button of the menu and of the pause
// panel: a phone has no M or F11 key. Sound follows the stored "Muted", which the front end's
// sound reads every frame through the game's hints (Muted, ToggleMuted); the game's bumps follow
// the stored "Vibration". Full screen is the front end's to do: its button is there only while
// the front end offers it (engine::FrontEndOffer), so a browser without full screen shows none.
#pragma once
#include <functional>

#include "engine/math.h"
#include "engine/object.h"

namespace scenes {

// The front end's way to full screen and back; empty (the default): none, no button.
void SetFullScreenToggle(std::function<void()> toggle);
bool CanToggleFullScreen();

// Whether the stored "Muted" says the sound is off.
bool Muted();
// Turns the stored "Muted" over and says so in the log (the button, the M key).
void ToggleMuted();

// Where the buttons go in their row, left to right.
struct SettingsRow {
    engine::Vector2 screenAt, soundAt, vibrationAt;
};

// "SoundBtn" (its picture "btn_sound_on" or "btn_sound_off" as the setting is), "VibrationBtn"
// ("btn_vibration_on" or "btn_vibration_off") and, where the front end can, "FullScreenBtn",
// under `parent`: round buttons 132 canvas pixels across.
void AddSoundAndScreenButtons(engine::GameObject* parent, const SettingsRow& row);

} // namespace scenes
