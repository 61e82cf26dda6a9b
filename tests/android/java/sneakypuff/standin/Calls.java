// What the stand-ins of Android received, one line per call, in the form the engine's recording
// bridge prints arguments: "vibrate(long 100)", "createWaveform(long[]{0, 100}, int -1)".
package sneakypuff.standin;

public final class Calls {
    private static final StringBuilder lines = new StringBuilder();
    /** Off for long runs: only the count goes on. */
    public static boolean keep = true;
    public static int count;

    private Calls() {}

    public static void add(String name, String... args) {
        count++;
        if (!keep) return;
        lines.append(name).append('(').append(String.join(", ", args)).append(")\n");
    }

    public static String of(long value) { return "long " + value; }
    public static String of(int value) { return "int " + value; }
    public static String of(String value) { return "\"" + value.replace("\\", "\\\\").replace("\"", "\\\"") + "\""; }

    public static String of(long[] values) {
        StringBuilder text = new StringBuilder("long[]{");
        for (int i = 0; i < values.length; i++) text.append(i > 0 ? ", " : "").append(values[i]);
        return text.append('}').toString();
    }

    public static String of(int[] values) {
        StringBuilder text = new StringBuilder("int[]{");
        for (int i = 0; i < values.length; i++) text.append(i > 0 ? ", " : "").append(values[i]);
        return text.append('}').toString();
    }

    /** The lines so far; forgets them. */
    public static String take() {
        String text = lines.toString();
        lines.setLength(0);
        return text;
    }
}
