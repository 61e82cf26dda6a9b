// Stand-in for android.os.Build: only the API level. Final on a phone; the tests set it.
package android.os;

public class Build {
    public static class VERSION {
        public static int SDK_INT = 33;
    }
}
