// Stand-in for android.os.VibrationEffect (API 26): the factories the game calls, with their
// Android signatures. Each effect is numbered in the order it was made.
package android.os;

import sneakypuff.standin.Calls;

public class VibrationEffect {
    public static final int DEFAULT_AMPLITUDE = -1;
    private static int made;
    public final int serial;

    private VibrationEffect() { serial = ++made; }

    public static void resetSerials() { made = 0; }

    public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
        Calls.add("createOneShot", Calls.of(milliseconds), Calls.of(amplitude));
        return new VibrationEffect();
    }

    public static VibrationEffect createWaveform(long[] timings, int repeat) {
        Calls.add("createWaveform", Calls.of(timings), Calls.of(repeat));
        return new VibrationEffect();
    }

    public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
        Calls.add("createWaveform", Calls.of(timings), Calls.of(amplitudes), Calls.of(repeat));
        return new VibrationEffect();
    }
}
