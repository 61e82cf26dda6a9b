// The JNI bridge in a real Java VM, against stand-ins of the Android classes the game calls:
// the game's vibration code must reach Java exactly as the recording bridge says it does, and
// the bridge's own choices (overloads by Java type, exceptions, missing members, references)
// must hold for every call.
#include "platform/android/jni_bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "jvm.h"
#include "services/vibrations.h"

using namespace engine;
using android::JniAndroidBridge;

namespace {

using I32 = std::int32_t;
using I64 = std::int64_t;

// Plain JNI for what the game never does itself: setting the stand-ins up and reading them.
struct Java {
    JNIEnv* env = Jni();

    void Checked() {
        if (!env->ExceptionCheck()) return;
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "the test's own Java call threw";
    }

    void SetStatic(const char* cls, const char* field, const char* signature, jvalue value) {
        env->PushLocalFrame(4);
        jclass c = env->FindClass(cls);
        jfieldID f = env->GetStaticFieldID(c, field, signature);
        if (signature[0] == 'I') env->SetStaticIntField(c, f, value.i);
        else env->SetStaticBooleanField(c, f, value.z);
        env->PopLocalFrame(nullptr);
    }
    jint StaticInt(const char* cls, const char* field) {
        env->PushLocalFrame(4);
        jclass c = env->FindClass(cls);
        jint value = env->GetStaticIntField(c, env->GetStaticFieldID(c, field, "I"));
        env->PopLocalFrame(nullptr);
        return value;
    }
    void SetSdk(int level) { SetStatic("android/os/Build$VERSION", "SDK_INT", "I", jvalue{.i = level}); }
    void Keep(bool keep) { SetStatic("sneakypuff/standin/Calls", "keep", "Z", jvalue{.z = keep}); }
    // The calls the stand-ins received since the last take, one "name(args)" line each.
    std::string Take() {
        env->PushLocalFrame(4);
        jclass calls = env->FindClass("sneakypuff/standin/Calls");
        auto text = static_cast<jstring>(
            env->CallStaticObjectMethod(calls, env->GetStaticMethodID(calls, "take", "()Ljava/lang/String;")));
        Checked();
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string lines(chars);
        env->ReleaseStringUTFChars(text, chars);
        jclass effects = env->FindClass("android/os/VibrationEffect");
        env->CallStaticVoidMethod(effects, env->GetStaticMethodID(effects, "resetSerials", "()V"));
        Checked();
        env->PopLocalFrame(nullptr);
        return lines;
    }
};

// The recording bridge's calls in the stand-ins' form; an object argument is the effect of
// that number, counted in the order the effects were made.
std::string Lines(const RecordingAndroidBridge& fake) {
    std::map<std::uint64_t, int> effects;
    std::string text;
    for (const AndroidCall& call : fake.Calls()) {
        if (call.kind != AndroidCallKind::CallMethod && call.kind != AndroidCallKind::CallStaticMethod) continue;
        text += call.name + "(";
        for (size_t i = 0; i < call.args.size(); ++i) {
            if (i > 0) text += ", ";
            const auto* object = std::get_if<AndroidObject>(&call.args[i]);
            text += object ? "effect " + std::to_string(effects.at(object->id)) : ToString(call.args[i]);
        }
        text += ")\n";
        if (call.name == "createOneShot" || call.name == "createWaveform")
            effects.emplace(std::get<AndroidObject>(call.result).id, static_cast<int>(effects.size()) + 1);
    }
    return text;
}

void ForgetHandles() {
    Vibrations::Reset();
    AndroidManager::mHapticFeedbackManager.reset();
}

class JniBridgeTest : public ::testing::Test {
protected:
    JniBridgeTest() {
        ForgetHandles();
        java.Take();
    }
    ~JniBridgeTest() override {
        ForgetHandles();
        java.SetSdk(33);
        java.Keep(true);
    }
    Java java;
    JniAndroidBridge jni{java.env};
    ScopedPlatformServices onAndroid{PlatformServices{.vibrator = &Vibrations::OnAndroid()}};
};

struct Operation {
    const char* name;
    std::function<bool()> run;  // the answer, for those that give one
};

TEST_F(JniBridgeTest, TheGamesVibrationsReachJavaAsTheRecordingBridgeSeesThem) {
    const std::vector<I64> timings{0, 100, 50, 200};
    const std::vector<Operation> operations = {
        {"one shot", [] { Vibrations::CreateOneShot(100); return false; }},
        {"one shot with amplitude", [] { Vibrations::CreateOneShot(100, 200); return false; }},
        {"waveform", [&] { Vibrations::CreateWaveform(timings, 2); return false; }},
        {"waveform with amplitudes", [&] { Vibrations::CreateWaveform(timings, {0, 255, 0, 128}, -1); return false; }},
        {"has vibrator", [] { return Vibrations::HasVibrator(); }},
        {"amplitude control", [] { return Vibrations::HasAmplituideControl(); }},
        {"cancel", [] { Vibrations::Cancel(); return false; }},
        {"two one shots", [] { Vibrations::CreateOneShot(30, 40); Vibrations::CreateOneShot(50); return false; }},
        {"haptic feedback", [] { AndroidManager::HapticFeedback(); return false; }},
    };
    for (int sdk : {25, 26}) {
        for (const Operation& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + " at API " + std::to_string(sdk));
            RecordingAndroidBridge fake;
            fake.SetSdkInt(sdk);
            ForgetHandles();
            bool fakeAnswer;
            {
                ScopedAndroidBridge installed(fake);
                fakeAnswer = operation.run();
            }
            ForgetHandles();
            java.SetSdk(sdk);
            bool javaAnswer;
            {
                ScopedAndroidBridge installed(jni);
                javaAnswer = operation.run();
            }
            const std::string seen = java.Take();
            EXPECT_NE(seen, "");
            EXPECT_EQ(seen, Lines(fake));
            EXPECT_EQ(javaAnswer, fakeAnswer);
        }
    }
    // The two bridges agree; this pins that they agree on the right thing.
    ForgetHandles();
    ScopedAndroidBridge installed(jni);
    java.SetSdk(25);
    Vibrations::CreateOneShot(100, 200);
    EXPECT_EQ(java.Take(), "getSystemService(\"vibrator\")\nvibrate(long 100)\n");
    ForgetHandles();
    java.SetSdk(26);
    Vibrations::CreateOneShot(100);
    EXPECT_EQ(java.Take(), "getSystemService(\"vibrator\")\ncreateOneShot(long 100, int -1)\nvibrate(effect 1)\n");
}

// A leaked local or global reference would pile up here: the VM's own check (see the CMake
// file) fails the run at the first frame that holds more than it planned, and the bridge's
// handles must be where they were after the first call.
TEST_F(JniBridgeTest, AHundredThousandVibrationsHoldNoMoreReferencesThanOne) {
    ScopedAndroidBridge installed(jni);
    java.SetSdk(26);
    Vibrations::CreateOneShot(10, 100);
    Vibrations::CreateOneShot(10, 100);
    const size_t classes = jni.HeldClassCount();
    const size_t objects = jni.HeldObjectCount();
    const int lookups = jni.ReflectiveLookups();
    java.Keep(false);
    const jint before = java.StaticInt("sneakypuff/standin/Calls", "count");
    constexpr int kCalls = 100000;
    // A frame planned for one reference: the VM warns at the first JNI exit with two live in it.
    ASSERT_EQ(java.env->PushLocalFrame(1), 0);
    for (int i = 0; i < kCalls; ++i) Vibrations::CreateOneShot(10 + i % 7, 100);
    java.env->PopLocalFrame(nullptr);
    EXPECT_EQ(java.StaticInt("sneakypuff/standin/Calls", "count") - before, 2 * kCalls);  // effect + vibrate
    EXPECT_EQ(jni.HeldClassCount(), classes);
    EXPECT_EQ(jni.HeldObjectCount(), objects);
    EXPECT_EQ(jni.ReflectiveLookups(), lookups);  // every call after the first found its method cached
}

struct Pick {
    const char* name;
    AndroidArg arg;
    I32 overload;
};

TEST_F(JniBridgeTest, OverloadsAreChosenByTheArgumentsJavaTypes) {
    ScopedAndroidClass overloads(jni, "sneakypuff.standin.Overloads");
    const AndroidObject instance = jni.CallStaticObjectMethod(overloads.Get(), "make");
    const AndroidObject boxed = jni.CallStaticObjectMethod(overloads.Get(), "boxed");
    const std::vector<Pick> picks = {
        {"int", I32{5}, 1},
        {"long", I64{5}, 2},
        {"int[]", std::vector<I32>{1, 2}, 3},
        {"long[]", std::vector<I64>{1, 2}, 4},
        {"an object of its own class: only Object fits", instance, 5},
        {"a string: String over CharSequence over Object", std::string("x"), 7},
        {"an Integer: Integer over Number over Object", boxed, 9},
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.name);
        EXPECT_EQ(jni.CallStaticIntMethod(overloads.Get(), "pick", {pick.arg}), pick.overload);
    }
    // Twice each, so the cached method is the one used the second time.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(jni.CallStaticIntMethod(overloads.Get(), "pick", {I32{5}}), 1);
        EXPECT_EQ(jni.CallStaticIntMethod(overloads.Get(), "pick", {I64{5}}), 2);
    }
    EXPECT_EQ(jni.CallStaticLongMethod(overloads.Get(), "twice", {I64{1} << 40}), I64{1} << 41);
    EXPECT_EQ(jni.CallIntMethod(instance, "self", {instance}), 1);
    jni.ReleaseObject(instance);
    jni.ReleaseObject(boxed);
}

struct Failure {
    const char* name;
    std::function<void(JniAndroidBridge&, AndroidClass)> run;
    const char* message;  // a part of the exception's text
};

TEST_F(JniBridgeTest, FailuresBecomeAndroidExceptionsAndLeaveNoJavaExceptionPending) {
    ScopedAndroidClass overloads(jni, "sneakypuff.standin.Overloads");
    const std::vector<Failure> failures = {
        {"missing class", [](JniAndroidBridge& b, AndroidClass) { b.FindClass("android.os.NoSuchThing"); },
         "java.lang.NoClassDefFoundError: android/os/NoSuchThing"},
        {"missing method", [](JniAndroidBridge& b, AndroidClass c) { b.CallStaticVoidMethod(c, "noSuchMethod"); },
         "no public static method sneakypuff.standin.Overloads.noSuchMethod() : void"},
        {"an int is never a long", [](JniAndroidBridge& b, AndroidClass c) { b.CallStaticLongMethod(c, "twice", {I32{2}}); },
         "no public static method sneakypuff.standin.Overloads.twice(int) : long"},
        {"the result's type counts", [](JniAndroidBridge& b, AndroidClass c) { b.CallStaticIntMethod(c, "yes"); },
         "yes() : int"},
        {"null fits unrelated overloads", [](JniAndroidBridge& b, AndroidClass c) { b.CallStaticIntMethod(c, "pick", {AndroidObject{}}); },
         "ambiguous"},
        {"Java exception", [](JniAndroidBridge& b, AndroidClass c) { b.CallStaticVoidMethod(c, "fail", {std::string("boom")}); },
         "java.lang.IllegalStateException: boom (calling sneakypuff.standin.Overloads.fail)"},
        {"missing field", [](JniAndroidBridge& b, AndroidClass c) { b.GetStaticIntField(c, "noSuchField"); },
         "java.lang.NoSuchFieldException: noSuchField"},
        {"field of another type", [](JniAndroidBridge& b, AndroidClass c) { b.GetStaticIntField(c, "big"); },
         "no public static int field sneakypuff.standin.Overloads.big"},
        {"a static member on an object", [](JniAndroidBridge& b, AndroidClass c) {
             b.CallIntMethod(b.CallStaticObjectMethod(c, "make"), "pick", {I32{1}});
         }, "no public method sneakypuff.standin.Overloads.pick(int) : int"},
        {"released class", [](JniAndroidBridge& b, AndroidClass) {
             AndroidClass gone = b.FindClass("sneakypuff.standin.Overloads");
             b.ReleaseClass(gone);
             b.CallStaticBooleanMethod(gone, "yes");
         }, "yes on a released class"},
        {"released object", [](JniAndroidBridge& b, AndroidClass c) {
             AndroidObject gone = b.CallStaticObjectMethod(c, "make");
             b.ReleaseObject(gone);
             b.ReleaseObject(gone);
         }, "releasing an object that is not held"},
        {"null object", [](JniAndroidBridge& b, AndroidClass c) {
             b.CallIntMethod(b.CallStaticObjectMethod(c, "nothing"), "self", {AndroidObject{}});
         }, "java.lang.NullPointerException: self on a null object"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        try {
            failure.run(jni, overloads.Get());
            ADD_FAILURE() << "no exception";
        } catch (const AndroidException& e) {
            EXPECT_NE(std::string(e.what()).find(failure.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(java.env->ExceptionCheck());
        // The bridge goes on working, also for the same member.
        EXPECT_TRUE(jni.CallStaticBooleanMethod(overloads.Get(), "yes"));
        EXPECT_EQ(std::get<I64>(jni.GetStaticField(overloads.Get(), "big", AndroidResultType::Long)), I64{1} << 40);
    }
}

// Proves the reference check of the VM is awake: run on its own (see the CMake file), this
// leaks on purpose and the VM must say so.
TEST(JniCheck, DISABLED_ALeakedLocalReferenceIsReported) {
    JNIEnv* env = Jni();
    for (int i = 0; i < 100; ++i) env->NewStringUTF("leak");
    env->ExceptionCheck();
}

} // namespace
