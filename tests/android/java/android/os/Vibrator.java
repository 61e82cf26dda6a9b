// Stand-in for android.os.Vibrator: the members the game calls, the legacy vibrate overloads
// (deprecated in API 26) beside the effect one.
package android.os;

import sneakypuff.standin.Calls;

public class Vibrator {
    public boolean hasVibrator() {
        Calls.add("hasVibrator");
        return true;
    }

    public boolean hasAmplitudeControl() {
        Calls.add("hasAmplitudeControl");
        return true;
    }

    public void vibrate(long milliseconds) { Calls.add("vibrate", Calls.of(milliseconds)); }

    public void vibrate(long[] pattern, int repeat) { Calls.add("vibrate", Calls.of(pattern), Calls.of(repeat)); }

    public void vibrate(VibrationEffect effect) { Calls.add("vibrate", "effect " + effect.serial); }

    public void cancel() { Calls.add("cancel"); }
}
