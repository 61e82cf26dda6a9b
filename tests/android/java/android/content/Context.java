// Stand-in for android.content.Context: the system service lookup.
package android.content;

public abstract class Context {
    public static final String VIBRATOR_SERVICE = "vibrator";

    public abstract Object getSystemService(String name);
}
