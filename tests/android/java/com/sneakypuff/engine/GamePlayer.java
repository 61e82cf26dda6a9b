// Stand-in for the port's activity (docs/android.md): the current activity in a static field
// and the player view in a field of the activity.
package com.sneakypuff.engine;

import android.app.Activity;
import android.view.View;

public class GamePlayer extends Activity {
    public static Activity currentActivity = new GamePlayer();
    public View mPlayerView = new View();
}
