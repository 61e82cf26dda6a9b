// The short vibrations the game gives at its big moments, as players of phone games expect: the
// player busted, the bar blown out, the ultra fart's start. Each goes through the Vibrations
// operations, and only while the stored "Vibration" is on (it is unless the player turned it off).
#pragma once

namespace bumps {

inline constexpr const char* kVibrationKey = "Vibration";

bool VibrationOn();
// Turns the stored "Vibration" over and says so in the log (the menu's and the pause panel's button).
void ToggleVibration();

void Busted();     // one firm knock
void BlowOut();    // two knocks, the second longer
void UltraFart();  // three rising pulses

} // namespace bumps
