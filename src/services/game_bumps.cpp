/*
 * Plays a fixed vibration for each big moment, reading the stored setting every time, so a toggle
 * counts from the next one.
 */
#include "services/game_bumps.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "services/vibrations.h"

namespace bumps {

bool VibrationOn() { return engine::PlayerPrefs::GetInt(kVibrationKey, 1) != 0; }

void ToggleVibration() {
    const bool on = !VibrationOn();
    engine::PlayerPrefs::SetInt(kVibrationKey, on ? 1 : 0);
    engine::Log::Info(on ? "Vibration on" : "Vibration off");
}

void Busted() {
    if (VibrationOn()) Vibrations::CreateOneShot(150);
}

void BlowOut() {
    // Times alternate off and on in milliseconds: no wait, 80 on, 60 off, 220 on; -1 means no
    // repeat.
    if (VibrationOn()) Vibrations::CreateWaveform({0, 80, 60, 220}, -1);
}

void UltraFart() {
    if (VibrationOn()) Vibrations::CreateWaveform({0, 60, 40, 60, 40, 160}, {0, 110, 0, 180, 0, 255}, -1);
}

} // namespace bumps
