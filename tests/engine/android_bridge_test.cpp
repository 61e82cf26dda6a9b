// Tests for the Android bridge: argument types survive the trip (a long is not an int, a long[]
// is not an int[]), the recorder's scripted answers and handles, the inert desktop bridge, and
// installing a bridge process-wide.
#include "engine/android_bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace engine {
namespace {

using I32 = std::int32_t;
using I64 = std::int64_t;

// Each row builds its AndroidArg from a bare C++ value, so the implicit conversion is checked
// along with the type tag and the printed text. A conversion that picked the wrong type would show
// up in both.
TEST(AndroidArgTest, EachValueKeepsItsJavaType) {
    struct Case {
        AndroidArg arg;
        AndroidArgType type;
        std::string text;
    };
    // The second long, 5000000000, is past the 32-bit limit of 2147483647, so a long narrowed to
    // an int on the way would print a different number. The object rows pin the null rule: id 7
    // prints as obj#7, while a default-built handle is null and prints as such.
    const std::vector<Case> cases = {
        {true, AndroidArgType::Boolean, "true"},
        {100, AndroidArgType::Int, "int 100"},  // a plain literal is an int
        {I64{100}, AndroidArgType::Long, "long 100"},
        {I64{5'000'000'000}, AndroidArgType::Long, "long 5000000000"},
        {1.5f, AndroidArgType::Float, "float 1.5"},
        {0.25, AndroidArgType::Double, "double 0.25"},
        {"vib\"rator", AndroidArgType::String, "\"vib\\\"rator\""},  // a C string is a String, not a bool
        {std::vector<I64>{0, 100, 50}, AndroidArgType::LongArray, "long[]{0, 100, 50}"},
        {std::vector<I32>{255, 0, -1}, AndroidArgType::IntArray, "int[]{255, 0, -1}"},
        {AndroidObject{7}, AndroidArgType::Object, "obj#7"},
        {AndroidObject{}, AndroidArgType::Object, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ArgType(c.arg), c.type);
        EXPECT_EQ(ToString(c.arg), c.text);
    }
    // Equal numbers of different Java types are different arguments.
    EXPECT_NE(AndroidArg{I32{100}}, AndroidArg{I64{100}});
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces; without them {1, 2} would break the call.
    EXPECT_NE((AndroidArg{std::vector<I32>{1, 2}}), (AndroidArg{std::vector<I64>{1, 2}}));
}

// GoogleTest builds a fresh fixture for each test, so scripts, recorded calls and handle numbers
// start over. Expected lines such as class#1 and obj#2 count on that.
class RecordingAndroidBridgeTest : public ::testing::Test {
protected:
    RecordingAndroidBridge rec;
};

// The two factory calls mix long with int and long[] with int[], the pairs a C++ caller confuses
// most easily because the numbers look the same.
TEST_F(RecordingAndroidBridgeTest, RecordsArgumentsWithTheirTypes) {
    AndroidClass effects = rec.FindClass("android.os.VibrationEffect");
    rec.CallStaticObjectMethod(effects, "createOneShot", {I64{100}, I32{200}});
    rec.CallStaticObjectMethod(effects, "createWaveform",
                               {std::vector<I64>{0, 100}, std::vector<I32>{0, 255}, I32{-1}});

    const auto oneShot = rec.CallsNamed("createOneShot");
    // Fatal on purpose: the lines below index element 0, which must exist.
    ASSERT_EQ(oneShot.size(), 1u);
    EXPECT_EQ(oneShot[0].args, (AndroidArgs{I64{100}, I32{200}}));
    // Same numbers, one type changed at a time: first the long 100 becomes an int, then the int
    // 200 becomes a long. Both must count as different arguments.
    EXPECT_NE(oneShot[0].args, (AndroidArgs{I32{100}, I32{200}}));
    EXPECT_NE(oneShot[0].args, (AndroidArgs{I64{100}, I64{200}}));

    const AndroidCall* waveform = rec.Find("createWaveform");
    // Find gives back a pointer, so a missing call has to stop the test here, before it is
    // dereferenced.
    ASSERT_NE(waveform, nullptr);
    ASSERT_EQ(waveform->args.size(), 3u);
    EXPECT_EQ(ArgType(waveform->args[0]), AndroidArgType::LongArray);
    EXPECT_EQ(ArgType(waveform->args[1]), AndroidArgType::IntArray);
    EXPECT_EQ(ArgType(waveform->args[2]), AndroidArgType::Int);
    // std::get throws if the variant holds another alternative, so these two lines check the array
    // type again as well as its contents.
    EXPECT_EQ(std::get<std::vector<I64>>(waveform->args[0]), (std::vector<I64>{0, 100}));
    EXPECT_EQ(std::get<std::vector<I32>>(waveform->args[1]), (std::vector<I32>{0, 255}));
}

// Classes and objects draw their numbers from one counter: player is 1, activity 2, vibrator 3,
// view 4 and version 5. The void calls, the boolean call and the int read hand out no handle and
// so use up no number.
TEST_F(RecordingAndroidBridgeTest, TranscriptReadsAsTheCallsInOrder) {
    AndroidClass player = rec.FindClass("com.example.Player");
    AndroidObject activity = rec.GetStaticObjectField(player, "currentActivity");
    AndroidObject vibrator = rec.CallObjectMethod(activity, "getSystemService", {"vibrator"});
    AndroidObject view = rec.GetObjectField(activity, "mPlayerView");
    rec.CallVoidMethod(vibrator, "vibrate", {I64{100}});
    rec.CallVoidMethod(vibrator, "vibrate", {std::vector<I64>{0, 50}, I32{-1}});
    rec.CallBooleanMethod(view, "performHapticFeedback", {I32{1}});
    AndroidClass version = rec.FindClass("android.os.Build$VERSION");
    // Nothing has been scripted here, so the 33 expected in the transcript is the recorder's own
    // default for SDK_INT.
    rec.GetStaticIntField(version, "SDK_INT");
    rec.ReleaseClass(version);
    rec.ReleaseObject(vibrator);

    // Calls that return a value end in an arrow and the answer, and void calls stop at the type.
    // Static reads print the class name rather than its handle, while instance calls print only
    // the handle.
    EXPECT_EQ(rec.Transcript(),
              "FindClass com.example.Player -> class#1\n"
              "GetStaticField com.example.Player.currentActivity : object -> obj#2\n"
              "CallMethod obj#2.getSystemService(\"vibrator\") : object -> obj#3\n"
              "GetField obj#2.mPlayerView : object -> obj#4\n"
              "CallMethod obj#3.vibrate(long 100) : void\n"
              "CallMethod obj#3.vibrate(long[]{0, 50}, int -1) : void\n"
              "CallMethod obj#4.performHapticFeedback(int 1) : boolean -> true\n"
              "FindClass android.os.Build$VERSION -> class#5\n"
              "GetStaticField android.os.Build$VERSION.SDK_INT : int -> 33\n"
              "ReleaseClass android.os.Build$VERSION (class#5)\n"
              "ReleaseObject obj#3\n");
    // Index 4 is the first vibrate: FindClass, the static field, getSystemService and the instance
    // field take 0 to 3.
    EXPECT_EQ(rec.Calls()[4].kind, AndroidCallKind::CallMethod);
    EXPECT_EQ(rec.Calls()[4].object, vibrator);
}

TEST_F(RecordingAndroidBridgeTest, ScriptedAnswers) {
    AndroidClass player = rec.FindClass("com.example.Player");
    AndroidObject activity = rec.GetStaticObjectField(player, "currentActivity");
    AndroidObject vibrator = rec.CallObjectMethod(activity, "getSystemService", {"vibrator"});
    struct Case {
        I32 sdk;
        bool hasVibrator;
        bool hasAmplitudeControl;
    };
    // The pairs are chosen so that no answer can stand in for another: 26 has amplitude control
    // without a vibrator, which shows the two flags are kept apart. Each pass also overwrites the
    // answers of the pass before.
    for (const Case c : {Case{25, true, false}, Case{26, false, true}, Case{34, false, false}}) {
        SCOPED_TRACE(c.sdk);
        rec.SetSdkInt(c.sdk);
        rec.SetHasVibrator(c.hasVibrator);
        rec.SetHasAmplitudeControl(c.hasAmplitudeControl);
        // Released at the end of each pass, so every pass looks the class up again under a new
        // handle.
        ScopedAndroidClass version(rec, "android.os.Build$VERSION");
        EXPECT_EQ(rec.GetStaticIntField(version.Get(), "SDK_INT"), c.sdk);
        EXPECT_EQ(rec.CallBooleanMethod(vibrator, "hasVibrator"), c.hasVibrator);
        EXPECT_EQ(rec.CallBooleanMethod(vibrator, "hasAmplitudeControl"), c.hasAmplitudeControl);
    }

    // Android's own constants by default; any name can be scripted, null objects included.
    AndroidClass effects = rec.FindClass("android.os.VibrationEffect");
    EXPECT_EQ(rec.GetStaticIntField(effects, "DEFAULT_AMPLITUDE"), -1);
    AndroidClass haptics = rec.FindClass("android.view.HapticFeedbackConstants");
    EXPECT_EQ(rec.GetStaticIntField(haptics, "VIRTUAL_KEY"), 1);
    // Scripts are keyed by the member name alone, with no class given, and replace the built-in
    // answer: 1 before, 3 after.
    rec.Answer("VIRTUAL_KEY", I32{3});
    EXPECT_EQ(rec.GetStaticIntField(haptics, "VIRTUAL_KEY"), 3);
    // The same call returned a live object at the top of the test; the scripted null now wins.
    rec.Answer("getSystemService", AndroidObject{});
    EXPECT_TRUE(rec.CallObjectMethod(activity, "getSystemService", {"vibrator"}).IsNull());
    // Unscripted reads answer zero.
    EXPECT_EQ(rec.CallLongMethod(activity, "getUptime"), 0);
    // False is the boolean zero. Some names have other defaults, such as performHapticFeedback,
    // which answers true unscripted in the transcript test.
    EXPECT_FALSE(rec.CallBooleanMethod(activity, "isFinishing"));
}

// Method results and field reads follow different rules: a method call makes a new object each
// time, while a field keeps its handle until that handle is released.
TEST_F(RecordingAndroidBridgeTest, ObjectsAreDistinctAndFieldsStable) {
    AndroidClass player = rec.FindClass("com.example.Player");
    AndroidObject activity = rec.GetStaticObjectField(player, "currentActivity");
    AndroidObject vibrator = rec.CallObjectMethod(activity, "getSystemService", {"vibrator"});
    AndroidObject view = rec.GetObjectField(activity, "mPlayerView");
    AndroidClass effects = rec.FindClass("android.os.VibrationEffect");
    AndroidObject first = rec.CallStaticObjectMethod(effects, "createOneShot", {I64{100}, I32{-1}});
    // Repeats the arguments of the first call on purpose: equal arguments must still give a second
    // object.
    AndroidObject second = rec.CallStaticObjectMethod(effects, "createOneShot", {I64{100}, I32{-1}});

    std::set<std::uint64_t> ids;
    for (AndroidObject o : {activity, vibrator, view, first, second}) {
        EXPECT_FALSE(o.IsNull());
        ids.insert(o.id);
    }
    // The set drops duplicates, so five ids left from five handles means that no two are equal.
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_NE(player, effects);

    // A field is the same object on every read, as long as it is held.
    EXPECT_EQ(rec.GetStaticObjectField(player, "currentActivity"), activity);
    EXPECT_EQ(rec.GetObjectField(activity, "mPlayerView"), view);
    // Releasing the handle also makes the field forget it. The next read hands out a new, non-null
    // handle, so code that kept the old one cannot pass by luck.
    rec.ReleaseObject(view);
    AndroidObject viewAgain = rec.GetObjectField(activity, "mPlayerView");
    EXPECT_NE(viewAgain, view);
    EXPECT_FALSE(viewAgain.IsNull());
}

TEST_F(RecordingAndroidBridgeTest, MisuseThrowsAndIsRecorded) {
    AndroidClass version = rec.FindClass("android.os.Build$VERSION");
    // An unscripted object field still yields a live handle, obj#2, because the class already took
    // number 1.
    AndroidObject activity = rec.GetStaticObjectField(version, "someObject");
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string line;
    };
    // The rows share one recorder and must run in this order. The lambdas capture by reference and
    // do nothing until the loop calls them; the field read needs the class still held, the double
    // release needs the row before it to have released it, and activity is released last.
    const std::vector<Case> cases = {
        {"call on null", [&] { rec.CallVoidMethod(AndroidObject{}, "vibrate", {I64{5}}); },
         "CallMethod null.vibrate(long 5) : void !! java.lang.NullPointerException: vibrate on a null object"},
        {"wrong result type", [&] { rec.CallIntMethod(activity, "hasVibrator"); },
         "CallMethod obj#2.hasVibrator() : int !! no int hasVibrator: it is boolean"},
        {"long read of an int field", [&] { rec.GetStaticField(version, "SDK_INT", AndroidResultType::Long); },
         "GetStaticField android.os.Build$VERSION.SDK_INT : long !! no long SDK_INT: it is int"},
        {"released class",
         [&] {
             // This release is valid and is recorded too, but the failing read comes after it, so
             // the read is the last call the loop looks at.
             rec.ReleaseClass(version);
             rec.GetStaticIntField(version, "SDK_INT");
         },
         "GetStaticField android.os.Build$VERSION.SDK_INT : int !! SDK_INT on a released class"},
        {"double release", [&] { rec.ReleaseClass(version); },
         "ReleaseClass android.os.Build$VERSION (class#1) !! releasing a class that is not held"},
        {"released object",
         [&] {
             // Succeeds although the class that activity was read from is already released: an
             // object handle does not depend on its class handle.
             rec.ReleaseObject(activity);
             rec.CallVoidMethod(activity, "cancel");
         },
         "CallMethod obj#2.cancel() : void !! cancel on a released object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.call(), AndroidException);
        // The failed call is recorded as well as thrown, with the reason after the two exclamation
        // marks, so a transcript shows where a sequence broke off.
        EXPECT_EQ(rec.Calls().back().ToString(), c.line);
    }
}

TEST_F(RecordingAndroidBridgeTest, ScriptedFailurePropagatesAndTheScopedClassIsReleased) {
    rec.FailOn("SDK_INT", "java.lang.NoSuchFieldError: SDK_INT");
    // Given no message, so the error falls back to the text "scripted failure" checked below. The
    // name here is a class, while the one above is a field.
    rec.FailOn("android.os.Missing");
    try {
        // Declared inside the try block so that unwinding destroys it before the handler runs; the
        // class is released by the time the open count is read.
        ScopedAndroidClass version(rec, "android.os.Build$VERSION");
        rec.GetStaticIntField(version.Get(), "SDK_INT");
        FAIL() << "the failure was swallowed";
    } catch (const AndroidException& e) {
        EXPECT_STREQ(e.what(), "java.lang.NoSuchFieldError: SDK_INT");
    }
    EXPECT_EQ(rec.OpenClassCount(), 0);
    EXPECT_EQ(rec.Transcript(),
              "FindClass android.os.Build$VERSION -> class#1\n"
              "GetStaticField android.os.Build$VERSION.SDK_INT : int !! java.lang.NoSuchFieldError: SDK_INT\n"
              "ReleaseClass android.os.Build$VERSION (class#1)\n");

    EXPECT_THROW(rec.FindClass("android.os.Missing"), AndroidException);
    EXPECT_EQ(rec.Calls().back().ToString(), "FindClass android.os.Missing !! scripted failure");
    // A lookup that fails hands out no handle, so there is nothing to release and the count stays
    // at 0.
    EXPECT_EQ(rec.OpenClassCount(), 0);
}

// The inert bridge lets shared code make its Android calls on a desktop without checking first:
// objects come back null, numbers 0 and booleans false. A check such as SDK_INT >= 26 then simply
// fails.
TEST(NullAndroidBridgeTest, EverythingAnswersNothingAndNeverThrows) {
    NullAndroidBridge bridge;
    EXPECT_FALSE(bridge.IsAndroid());
    AndroidClass cls = bridge.FindClass("android.os.VibrationEffect");
    EXPECT_TRUE(cls.IsNull());
    const AndroidObject none;
    EXPECT_EQ(bridge.GetStaticIntField(cls, "SDK_INT"), 0);
    EXPECT_TRUE(bridge.GetStaticObjectField(cls, "currentActivity").IsNull());
    EXPECT_EQ(bridge.GetIntField(none, "x"), 0);
    EXPECT_TRUE(bridge.GetObjectField(none, "mPlayerView").IsNull());
    EXPECT_TRUE(bridge.CallStaticObjectMethod(cls, "createOneShot", {I64{100}, I32{-1}}).IsNull());
    EXPECT_FALSE(bridge.CallStaticBooleanMethod(cls, "f"));
    EXPECT_EQ(bridge.CallStaticIntMethod(cls, "f"), 0);
    EXPECT_EQ(bridge.CallStaticLongMethod(cls, "f"), 0);
    EXPECT_NO_THROW(bridge.CallStaticVoidMethod(cls, "f"));
    EXPECT_FALSE(bridge.CallBooleanMethod(none, "hasVibrator"));
    EXPECT_EQ(bridge.CallIntMethod(none, "f"), 0);
    EXPECT_EQ(bridge.CallLongMethod(none, "f"), 0);
    EXPECT_TRUE(bridge.CallObjectMethod(none, "getSystemService", {"vibrator"}).IsNull());
    EXPECT_NO_THROW(bridge.CallVoidMethod(none, "vibrate", {std::vector<I64>{0, 10}, I32{-1}}));
    EXPECT_NO_THROW(bridge.ReleaseObject(none));
    EXPECT_NO_THROW(bridge.ReleaseClass(cls));
}

TEST(AndroidBridgeCurrentTest, InstallAndCurrentRoundTrip) {
    // The bridge is process-wide, so the one found here is kept and put back on the last line;
    // otherwise later tests would run with a changed bridge.
    AndroidBridge* before = AndroidBridge::Install(nullptr);
    // Current returns a reference, so callers need no null check: with nothing installed it refers
    // to the inert bridge.
    EXPECT_NE(dynamic_cast<NullAndroidBridge*>(&AndroidBridge::Current()), nullptr);
    EXPECT_FALSE(AndroidBridge::Current().IsAndroid());

    RecordingAndroidBridge outer;
    RecordingAndroidBridge inner;
    // Install returns what was installed before, which is null here and not the inert bridge that
    // stood in for it.
    EXPECT_EQ(AndroidBridge::Install(&outer), nullptr);
    EXPECT_EQ(&AndroidBridge::Current(), &outer);
    {
        ScopedAndroidBridge scoped(inner);
        EXPECT_EQ(&AndroidBridge::Current(), &inner);
        // Goes through Current and not through inner directly, so the call counts below show where
        // it was routed: one call in inner, none in outer.
        AndroidBridge::Current().FindClass("android.os.Build$VERSION");
    }
    EXPECT_EQ(&AndroidBridge::Current(), &outer);
    EXPECT_EQ(inner.Calls().size(), 1u);
    EXPECT_TRUE(outer.Calls().empty());

    EXPECT_EQ(AndroidBridge::Install(nullptr), &outer);
    EXPECT_NE(dynamic_cast<NullAndroidBridge*>(&AndroidBridge::Current()), nullptr);
    AndroidBridge::Install(before);
}

// A bridge that answers a type other than the one asked for is caught, not misread.
TEST(AndroidBridgeTypedCallTest, MismatchedAnswerThrows) {
    // Overrides only the untyped calls and answers int 7 whatever type is asked for. The typed
    // helpers used below come from the base class, so their check of the answer is what is tested.
    class IntForEverything final : public AndroidBridge {
    public:
        bool IsAndroid() const override { return true; }
        AndroidClass FindClass(std::string_view) override { return {1}; }
        void ReleaseClass(AndroidClass) override {}
        void ReleaseObject(AndroidObject) override {}
        AndroidResult GetStaticField(AndroidClass, std::string_view, AndroidResultType) override { return I32{7}; }
        AndroidResult GetField(AndroidObject, std::string_view, AndroidResultType) override { return I32{7}; }
        AndroidResult CallStaticMethod(AndroidClass, std::string_view, AndroidResultType,
                                       const AndroidArgs&) override { return I32{7}; }
        AndroidResult CallMethod(AndroidObject, std::string_view, AndroidResultType,
                                 const AndroidArgs&) override { return I32{7}; }
    } bridge;
    EXPECT_EQ(bridge.GetStaticIntField({1}, "SDK_INT"), 7);
    // An int 7 would fit in a long, yet it is refused: the answer must have the very type asked
    // for, with no widening.
    EXPECT_THROW(bridge.CallLongMethod({1}, "f"), AndroidException);
    EXPECT_THROW(bridge.GetStaticObjectField({1}, "currentActivity"), AndroidException);
}

}  // namespace
}  // namespace engine
