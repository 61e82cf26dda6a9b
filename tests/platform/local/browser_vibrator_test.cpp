// The page's vibrator: Android's timings and amplitudes become the Vibration API's pattern
// (vibrate first, then pause and vibrate in turn) with the same durations; a repeat is the tail
// the page plays again; without vibration in the browser nothing is asked of it.
#include "platform/local/browser_vibrator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using local::BrowserVibration;
using local::BrowserVibrator;
using V = std::vector<int64_t>;

// Stands in for the browser: the three callbacks answer whether it can vibrate, record each
// pattern and count cancels. They capture `this`, so a Page must stay where it was built; a copy's
// vibrator would still report to the old one.
struct Page {
    bool has = true;
    std::vector<BrowserVibration> played;
    int cancels = 0;
    BrowserVibrator vibrator{{[this] { return has; }, [this](const BrowserVibration& v) { played.push_back(v); },
                              [this] { ++cancels; }}};
};

TEST(BrowserVibrator, EachOperationBecomesThePatternWithTheSameDurations) {
    struct Case {
        const char* name;
        void (*run)(Vibrator&);
        // `once` is the pattern played first and `again` the tail to repeat. The tail is empty
        // when the repeat index is -1 or lies past the end.
        BrowserVibration expected;
    };
    // Without amplitudes the timings alternate pause and vibration, starting with a pause. A
    // leading 0 is dropped, while {30, 100} gets a vibration of 0 in front. Repeating {0, 100, 50,
    // 200} from index 2 starts on the pause of 50, so the tail is {0, 50, 200}. With amplitudes,
    // the neighbours 60 at 180 and 40 at 255 both vibrate and join into 100.
    const Case cases[] = {
        {"one shot", [](Vibrator& v) { v.CreateOneShot(120); }, {{120}, {}}},
        {"one shot, the amplitude dropped", [](Vibrator& v) { v.CreateOneShot(80, 200); }, {{80}, {}}},
        {"waveform from no wait", [](Vibrator& v) { v.CreateWaveform({0, 100, 50, 200}, -1); }, {{100, 50, 200}, {}}},
        {"waveform that waits first", [](Vibrator& v) { v.CreateWaveform({30, 100}, -1); }, {{0, 30, 100}, {}}},
        {"waveform repeated from its third timing", [](Vibrator& v) { v.CreateWaveform({0, 100, 50, 200}, 2); },
         {{100, 50, 200}, {0, 50, 200}}},
        {"amplitudes: 0 is a pause, the rest vibrate, runs joined",
         [](Vibrator& v) { v.CreateWaveform({0, 60, 40, 60, 40, 160}, {0, 110, 0, 180, 255, 0}, -1); },
         {{60, 40, 100, 160}, {}}},
        {"amplitudes repeated", [](Vibrator& v) { v.CreateWaveform({50, 50}, {255, 0}, 0); }, {{50, 50}, {50, 50}}},
        {"a repeat past the end plays once", [](Vibrator& v) { v.CreateWaveform({0, 100}, 5); }, {{100}, {}}},
        {"the key-press tick", [](Vibrator& v) { v.HapticFeedback(); }, {{BrowserVibrator::kHapticMilliseconds}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, so exactly one recorded pattern belongs to the call just made.
        Page page;
        c.run(page.vibrator);
        ASSERT_EQ(page.played.size(), 1u);
        EXPECT_EQ(page.played[0].once, c.expected.once);
        EXPECT_EQ(page.played[0].again, c.expected.again);
    }
}

TEST(BrowserVibrator, CancelStopsAndTheAnswersAreTheBrowsers) {
    Page page;
    EXPECT_TRUE(page.vibrator.HasVibrator());
    EXPECT_FALSE(page.vibrator.HasAmplituideControl()) << "the Vibration API has no amplitude";
    page.vibrator.Cancel();
    EXPECT_EQ(page.cancels, 1);
}

TEST(BrowserVibrator, WithoutVibrationInTheBrowserNothingIsAsked) {
    Page page;
    // Changed after the vibrator was built: it asks the callback when it is used and does not keep
    // an earlier answer.
    page.has = false;
    page.vibrator.CreateOneShot(100);
    page.vibrator.CreateWaveform({0, 100}, {0, 255}, 0);
    page.vibrator.HapticFeedback();
    page.vibrator.Cancel();
    EXPECT_FALSE(page.vibrator.HasVibrator());
    EXPECT_TRUE(page.played.empty());
    EXPECT_EQ(page.cancels, 0);
}

} // namespace
