// Stand-in for android.view.View: the haptic feedback request.
package android.view;

import sneakypuff.standin.Calls;

public class View {
    public boolean performHapticFeedback(int feedbackConstant) {
        Calls.add("performHapticFeedback", Calls.of(feedbackConstant));
        return true;
    }
}
