// Stand-in for android.app.Activity: hands out one vibrator service.
package android.app;

import android.content.Context;
import android.os.Vibrator;
import sneakypuff.standin.Calls;

public class Activity extends Context {
    private final Vibrator vibrator = new Vibrator();

    @Override
    public Object getSystemService(String name) {
        Calls.add("getSystemService", Calls.of(name));
        return VIBRATOR_SERVICE.equals(name) ? vibrator : null;
    }
}
