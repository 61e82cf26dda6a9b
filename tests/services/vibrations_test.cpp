// Tests of the vibration services on a scripted Android: which calls reach the vibrator at API
// levels 25 and 26, the arguments' Java types, the handles given back, failures reaching the
// caller, and nothing at all on the desktop (no vibrator installed, or the inert bridge).
#include "services/vibrations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using I32 = std::int32_t;
using I64 = std::int64_t;

// Vibrations and the haptic manager keep static state that outlives a test, so it is cleared on
// both sides of each one. The members are built before the constructor's body and destroyed after
// the destructor's, so both clearings run with the recording bridge installed.
class VibrationsTest : public ::testing::Test {
protected:
    VibrationsTest() {
        Vibrations::Reset();
        AndroidManager::mHapticFeedbackManager.reset();
    }
    ~VibrationsTest() override {
        Vibrations::Reset();
        AndroidManager::mHapticFeedbackManager.reset();
    }
    // The calls made to the vibrator object, as "name(args)" lines.
    std::vector<std::string> VibratorCalls() const {
        // The vibrator is recognised as the object that getSystemService returned. If that call is
        // not on record the list is empty, so a test that clears the calls must also make the
        // service be fetched again.
        const AndroidCall* service = android.Find("getSystemService");
        std::vector<std::string> lines;
        if (!service) return lines;
        const AndroidObject vibrator = std::get<AndroidObject>(service->result);
        for (const AndroidCall& call : android.Calls()) {
            // Leaves out static calls, releases and calls on other objects, so that only what the
            // vibrator itself was told remains.
            if (call.kind != AndroidCallKind::CallMethod || !(call.object == vibrator)) continue;
            std::string line = call.name + "(";
            for (size_t i = 0; i < call.args.size(); ++i) line += (i ? ", " : "") + ToString(call.args[i]);
            lines.push_back(line + ")");
        }
        return lines;
    }
    // The order of these members matters: the bridge must exist before it is installed, and is
    // uninstalled before it is destroyed.
    RecordingAndroidBridge android;
    ScopedAndroidBridge installed{android};
    ScopedPlatformServices onAndroid{PlatformServices{.vibrator = &Vibrations::OnAndroid()}};
};

// One row of the table: the operation, the API level it runs at and the calls it should cause,
// written in the same form as the recorded ones.
struct Case {
    const char* name;
    I32 sdk;
    std::function<void()> run;
    // The effect made through android.os.VibrationEffect, or "" for none.
    std::string effect;
    // "obj#E" stands for the effect object, whose real name is known only once the case has run.
    std::vector<std::string> vibrator;
};

TEST_F(VibrationsTest, EachOperationAtApiLevels25And26) {
    // This answer is where the "int -1" comes from in the case with the default amplitude.
    android.Answer("DEFAULT_AMPLITUDE", I32{-1});
    const std::vector<I64> timings{0, 100, 50, 200};
    const std::vector<Case> cases = {
        {"one shot, default amplitude", 26, [] { Vibrations::CreateOneShot(100); },
         "createOneShot(long 100, int -1)", {"vibrate(obj#E)"}},
        {"one shot with amplitude", 26, [] { Vibrations::CreateOneShot(100, 200); },
         "createOneShot(long 100, int 200)", {"vibrate(obj#E)"}},
        {"waveform", 26, [&] { Vibrations::CreateWaveform(timings, 0); },
         "createWaveform(long[]{0, 100, 50, 200}, int 0)", {"vibrate(obj#E)"}},
        {"waveform with amplitudes", 26, [&] { Vibrations::CreateWaveform(timings, {0, 255, 0, 128}, -1); },
         "createWaveform(long[]{0, 100, 50, 200}, int[]{0, 255, 0, 128}, int -1)", {"vibrate(obj#E)"}},
        {"one shot, legacy", 25, [] { Vibrations::CreateOneShot(100); }, "", {"vibrate(long 100)"}},
        {"one shot drops the amplitude", 25, [] { Vibrations::CreateOneShot(100, 200); }, "", {"vibrate(long 100)"}},
        {"waveform, legacy", 25, [&] { Vibrations::CreateWaveform(timings, 2); }, "",
         {"vibrate(long[]{0, 100, 50, 200}, int 2)"}},
        {"waveform drops the amplitudes", 25, [&] { Vibrations::CreateWaveform(timings, {0, 255, 0, 128}, -1); }, "",
         {"vibrate(long[]{0, 100, 50, 200}, int -1)"}},
        {"cancel", 25, [] { Vibrations::Cancel(); }, "", {"cancel()"}},
        {"cancel", 26, [] { Vibrations::Cancel(); }, "", {"cancel()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at API " + std::to_string(c.sdk));
        // Reset makes the case fetch the vibrator again, which VibratorCalls needs to recognise
        // it. It comes before ClearCalls so that anything it does on the bridge stays out of the
        // case's record.
        Vibrations::Reset();
        android.ClearCalls();
        android.SetSdkInt(c.sdk);
        c.run();

        std::vector<std::string> expected = c.vibrator;
        // Below API 26 the vibrator takes the duration or timings directly, and cancel needs no
        // effect at any level, so neither factory may be called.
        if (c.effect.empty()) {
            EXPECT_TRUE(android.CallsNamed("createOneShot").empty());
            EXPECT_TRUE(android.CallsNamed("createWaveform").empty());
        } else {
            // The text up to the bracket is the factory's name: "createOneShot(long 100, int -1)"
            // gives "createOneShot".
            const auto made = android.CallsNamed(c.effect.substr(0, c.effect.find('(')));
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0].className, "android.os.VibrationEffect");
            std::string line = made[0].name + "(";
            for (size_t i = 0; i < made[0].args.size(); ++i) line += (i ? ", " : "") + ToString(made[0].args[i]);
            EXPECT_EQ(line + ")", c.effect);
            // The vibrator gets the very effect that was made.
            const std::string effect = ToString(made[0].result);
            // Puts the real name in place of the five characters of "obj#E". Each row with an
            // effect must contain that placeholder, because replace throws when find comes back
            // with npos.
            for (auto& e : expected) e.replace(e.find("obj#E"), 5, effect);
        }
        EXPECT_EQ(VibratorCalls(), expected);
    }
}

// The bridge would say yes from the start, so the false at level 25 comes from the level check
// alone, and the missing call proves it. The later flips show that the answer is asked for each
// time and not kept.
TEST_F(VibrationsTest, AmplitudeControlIsAskedOnlyFromApiLevel26) {
    android.SetHasAmplitudeControl(true);
    android.SetSdkInt(25);
    EXPECT_FALSE(Vibrations::HasAmplituideControl());
    EXPECT_EQ(android.Find("hasAmplitudeControl"), nullptr);
    android.SetSdkInt(26);
    EXPECT_TRUE(Vibrations::HasAmplituideControl());
    android.SetHasAmplitudeControl(false);
    EXPECT_FALSE(Vibrations::HasAmplituideControl());
    for (bool has : {true, false}) {
        android.SetHasVibrator(has);
        EXPECT_EQ(Vibrations::HasVibrator(), has);
    }
}

TEST_F(VibrationsTest, FirstUseFillsTheHandlesOnceAndReadsTheLevelEveryTime) {
    android.SetSdkInt(26);
    Vibrations::CreateOneShot(50, 10);
    Vibrations::CreateOneShot(60, 10);
    // Two vibrations but one lookup each for the service and the default amplitude: the second
    // call reuses what the first one stored.
    EXPECT_EQ(android.CallsNamed("getSystemService").size(), 1u);
    EXPECT_EQ(android.CallsNamed("DEFAULT_AMPLITUDE").size(), 1u);
    const AndroidCall* service = android.Find("getSystemService");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->args, (AndroidArgs{std::string("vibrator")}));
    EXPECT_EQ(android.CallsNamed("SDK_INT").size(), 3u);  // at the first use, then once per call
    // Each read of the level takes a handle of its own and gives it back; what stays held is
    // the player class and the effect class, and no effect object is left behind.
    EXPECT_EQ(android.OpenClassCount(), 2);
    EXPECT_EQ(android.CallsNamed("createOneShot").size(), 2u);
    for (const AndroidCall& made : android.CallsNamed("createOneShot")) {
        bool released = false;
        // Looks for a release of the same object the factory returned, so each of the two effects
        // has to be given back by itself.
        for (const AndroidCall& call : android.Calls())
            released = released || (call.kind == AndroidCallKind::ReleaseObject && call.object == std::get<AndroidObject>(made.result));
        EXPECT_TRUE(released);
    }
}

TEST_F(VibrationsTest, AnOldSystemWithoutVibrationEffectStillVibrates) {
    android.SetSdkInt(25);
    // VibrationEffect only exists from API 26, so on an older system failing to find it is normal
    // and must not stop the plain vibrate call.
    android.FailOn("android.os.VibrationEffect", "java.lang.ClassNotFoundException: android.os.VibrationEffect");
    EXPECT_NO_THROW(Vibrations::CreateOneShot(100, 200));
    EXPECT_EQ(VibratorCalls(), (std::vector<std::string>{"vibrate(long 100)"}));
}

TEST_F(VibrationsTest, FailuresReachTheCallerAfterTheHandlesAreGivenBack) {
    // The level is read while the handles are being filled, so this breaks the first use halfway.
    android.FailOn("SDK_INT", "java.lang.RuntimeException: no level");
    EXPECT_THROW(Vibrations::CreateOneShot(100), AndroidException);
    EXPECT_EQ(android.OpenClassCount(), 0);
    EXPECT_THROW(Vibrations::CreateOneShot(100), AndroidException);  // tried again, not half-filled
    // One fetch for each attempt: the failed first one left nothing behind that the second would
    // take as ready.
    EXPECT_EQ(android.CallsNamed("getSystemService").size(), 2u);
    EXPECT_EQ(android.OpenClassCount(), 0);

    // Drops any state tied to the first bridge before a second one is installed over it. Here the
    // setup succeeds and the vibrate call itself fails, so the exception comes from the other end
    // of the path.
    Vibrations::Reset();
    RecordingAndroidBridge failing;
    ScopedAndroidBridge other(failing);
    failing.FailOn("vibrate", "java.lang.SecurityException: no VIBRATE permission");
    failing.SetSdkInt(25);
    EXPECT_THROW(Vibrations::CreateOneShot(100), AndroidException);
}

TEST_F(VibrationsTest, HapticFeedbackAsksThePlayerViewForTheKeyFeedback) {
    // The value 1 must come back as the argument of each performHapticFeedback call below, which
    // shows that the constant is read from Android and not written into the code.
    android.Answer("VIRTUAL_KEY", I32{1});
    AndroidManager::HapticFeedback();
    AndroidManager::HapticFeedback();
    EXPECT_EQ(android.CallsNamed("VIRTUAL_KEY").size(), 1u);  // the manager is made once
    const AndroidCall* view = android.Find(AndroidPlayer::kPlayerViewField);
    ASSERT_NE(view, nullptr);
    const auto feedback = android.CallsNamed("performHapticFeedback");
    ASSERT_EQ(feedback.size(), 2u);
    for (const AndroidCall& call : feedback) {
        // The feedback has to go to the very view that was read from the player's field.
        EXPECT_EQ(call.object, std::get<AndroidObject>(view->result));
        EXPECT_EQ(call.args, (AndroidArgs{I32{1}}));
    }
    android.Answer("performHapticFeedback", false);  // not performed: nothing to do about it
    EXPECT_NO_THROW(AndroidManager::HapticFeedback());
    // No class handle stays open after three calls, unlike the vibration services, which keep two.
    EXPECT_EQ(android.OpenClassCount(), 0);
}

// Does without the fixture, which would install the vibrator. A recording bridge is present all
// the same, so the empty record at the end proves that the calls stop before Android is asked
// anything, even its API level.
TEST(VibrationsDesktop, WithoutAVibratorInstalledNothingReachesAnAndroid) {
    Vibrations::Reset();
    RecordingAndroidBridge android;
    ScopedAndroidBridge installed{android};
    Vibrations::CreateOneShot(100);
    Vibrations::CreateOneShot(100, 20);
    Vibrations::CreateWaveform({0, 100}, 0);
    Vibrations::CreateWaveform({0, 100}, {0, 255}, -1);
    Vibrations::Cancel();
    EXPECT_FALSE(Vibrations::HasVibrator());
    EXPECT_FALSE(Vibrations::HasAmplituideControl());
    AndroidManager::HapticFeedback();
    EXPECT_TRUE(android.Calls().empty());
}

// The reverse of the test above: the Android vibrator is installed but no bridge is, so the calls
// meet the default bridge, which reports that it is not Android.
TEST(VibrationsDesktop, TheInertBridgeNeverVibrates) {
    ScopedPlatformServices onAndroid{PlatformServices{.vibrator = &Vibrations::OnAndroid()}};
    Vibrations::Reset();
    // The manager is static and could be left from an earlier test, made on another bridge. It is
    // dropped again at the end so that the one made here does not reach a later test.
    AndroidManager::mHapticFeedbackManager.reset();
    EXPECT_FALSE(AndroidBridge::Current().IsAndroid());
    Vibrations::CreateOneShot(100);
    Vibrations::CreateWaveform({0, 100}, {0, 255}, -1);
    Vibrations::Cancel();
    EXPECT_FALSE(Vibrations::HasVibrator());
    EXPECT_FALSE(Vibrations::HasAmplituideControl());
    EXPECT_NO_THROW(AndroidManager::HapticFeedback());
    AndroidManager::mHapticFeedbackManager.reset();
}

} // namespace
