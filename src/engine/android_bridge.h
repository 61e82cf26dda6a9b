// The engine's bridge to Android classes and objects, shaped after what JNI offers:
// class handles by name, static and instance fields, static and instance calls with typed
// arguments and typed results. The desktop has no Android, so the default bridge is inert;
// tests install RecordingAndroidBridge to see every call the game makes, in order.
#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// An Android class, as handed out by FindClass. Id 0 is the null class.
struct AndroidClass {
    std::uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    bool operator==(const AndroidClass&) const = default;
};

/// An Android object (a java.lang.Object reference). Id 0 is null.
struct AndroidObject {
    std::uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    bool operator==(const AndroidObject&) const = default;
};

/// The Java type of an argument. Same order as the alternatives of AndroidArg.
enum class AndroidArgType { Boolean, Int, Long, Float, Double, String, LongArray, IntArray, Object };

/// One argument of a call. The alternative chosen is the Java type passed: a long is never an
/// int and a long[] is never an int[], so overloads such as vibrate(long) and vibrate(long[], int)
/// are told apart. A plain `100` is an int; write `std::int64_t{100}` for a long.
using AndroidArg = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string,
                                std::vector<std::int64_t>, std::vector<std::int32_t>, AndroidObject>;
using AndroidArgs = std::vector<AndroidArg>;

/// What a field read or a call gives back. Same order as the alternatives of AndroidResult.
enum class AndroidResultType { Void, Boolean, Int, Long, Object };

using AndroidResult = std::variant<std::monostate, bool, std::int32_t, std::int64_t, AndroidObject>;

AndroidArgType ArgType(const AndroidArg& arg);
AndroidResultType ResultType(const AndroidResult& result);
/// Java spelling: "boolean", "int", "long", "float", "double", "String", "long[]", "int[]", "object".
std::string_view TypeName(AndroidArgType type);
/// "void", "boolean", "int", "long", "object".
std::string_view TypeName(AndroidResultType type);
/// "long 100", "int[]{255, 0}", "\"vibrator\"", "obj#3", "null", ...
std::string ToString(const AndroidArg& arg);
/// "" for void, else "true", "25", "obj#3", "null", ...
std::string ToString(const AndroidResult& result);
/// The value a bridge answers when there is nothing to answer: nothing, false, 0 or null.
AndroidResult DefaultResult(AndroidResultType type);

/// A Java exception or a JNI failure (missing class, method or field) carried to the caller.
/// Nothing in the bridge catches it: it propagates like the Java exception would.
class AndroidException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The platform interface to Android. Borrowed process-wide through Install/Current; the
/// Android build installs a JNI-backed one, the desktop keeps the null bridge.
/// Main thread only.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    /// True where there really is (or a test pretends there is) an Android behind the bridge.
    virtual bool IsAndroid() const = 0;

    /// A handle to the class of that name ("android.os.VibrationEffect", nested classes with '$').
    /// The caller releases it with ReleaseClass.
    virtual AndroidClass FindClass(std::string_view name) = 0;
    virtual void ReleaseClass(AndroidClass cls) = 0;
    /// Lets go of an object the bridge handed out. Releasing null does nothing.
    virtual void ReleaseObject(AndroidObject object) = 0;

    /// The core operations every implementation provides. The result holds `type`'s alternative.
    virtual AndroidResult GetStaticField(AndroidClass cls, std::string_view name,
                                         AndroidResultType type) = 0;
    virtual AndroidResult GetField(AndroidObject object, std::string_view name,
                                   AndroidResultType type) = 0;
    virtual AndroidResult CallStaticMethod(AndroidClass cls, std::string_view name,
                                           AndroidResultType returnType, const AndroidArgs& args) = 0;
    virtual AndroidResult CallMethod(AndroidObject object, std::string_view name,
                                     AndroidResultType returnType, const AndroidArgs& args) = 0;

    // Typed forms of the above, named as in JNI.
    std::int32_t GetStaticIntField(AndroidClass cls, std::string_view name);
    AndroidObject GetStaticObjectField(AndroidClass cls, std::string_view name);
    std::int32_t GetIntField(AndroidObject object, std::string_view name);
    AndroidObject GetObjectField(AndroidObject object, std::string_view name);

    void CallStaticVoidMethod(AndroidClass cls, std::string_view name, const AndroidArgs& args = {});
    bool CallStaticBooleanMethod(AndroidClass cls, std::string_view name, const AndroidArgs& args = {});
    std::int32_t CallStaticIntMethod(AndroidClass cls, std::string_view name, const AndroidArgs& args = {});
    std::int64_t CallStaticLongMethod(AndroidClass cls, std::string_view name, const AndroidArgs& args = {});
    AndroidObject CallStaticObjectMethod(AndroidClass cls, std::string_view name,
                                         const AndroidArgs& args = {});

    void CallVoidMethod(AndroidObject object, std::string_view name, const AndroidArgs& args = {});
    bool CallBooleanMethod(AndroidObject object, std::string_view name, const AndroidArgs& args = {});
    std::int32_t CallIntMethod(AndroidObject object, std::string_view name, const AndroidArgs& args = {});
    std::int64_t CallLongMethod(AndroidObject object, std::string_view name, const AndroidArgs& args = {});
    AndroidObject CallObjectMethod(AndroidObject object, std::string_view name,
                                   const AndroidArgs& args = {});

    /// The installed bridge, or the null bridge when none is.
    static AndroidBridge& Current();
    /// Borrows `bridge` (nullptr restores the null bridge); the caller keeps it alive while
    /// installed. Returns what was installed before (nullptr for the null bridge).
    static AndroidBridge* Install(AndroidBridge* bridge);
};

/// The desktop's bridge: there is no Android, so every read and call answers nothing, false,
/// 0 or null, has no effect and never throws.
class NullAndroidBridge final : public AndroidBridge {
public:
    bool IsAndroid() const override { return false; }
    AndroidClass FindClass(std::string_view name) override;
    void ReleaseClass(AndroidClass cls) override;
    void ReleaseObject(AndroidObject object) override;
    AndroidResult GetStaticField(AndroidClass cls, std::string_view name, AndroidResultType type) override;
    AndroidResult GetField(AndroidObject object, std::string_view name, AndroidResultType type) override;
    AndroidResult CallStaticMethod(AndroidClass cls, std::string_view name, AndroidResultType returnType,
                                   const AndroidArgs& args) override;
    AndroidResult CallMethod(AndroidObject object, std::string_view name, AndroidResultType returnType,
                             const AndroidArgs& args) override;
};

/// Installs a bridge for its lifetime and puts the previous one back afterwards (tests).
class ScopedAndroidBridge {
public:
    explicit ScopedAndroidBridge(AndroidBridge& bridge) : previous(AndroidBridge::Install(&bridge)) {}
    ~ScopedAndroidBridge() { AndroidBridge::Install(previous); }
    ScopedAndroidBridge(const ScopedAndroidBridge&) = delete;
    ScopedAndroidBridge& operator=(const ScopedAndroidBridge&) = delete;

private:
    AndroidBridge* previous;
};

/// A class handle released when it goes out of scope, also when a call made with it throws.
class ScopedAndroidClass {
public:
    ScopedAndroidClass(AndroidBridge& bridge, std::string_view name);
    ~ScopedAndroidClass();
    ScopedAndroidClass(const ScopedAndroidClass&) = delete;
    ScopedAndroidClass& operator=(const ScopedAndroidClass&) = delete;
    AndroidClass Get() const { return cls; }

private:
    AndroidBridge& bridge;
    AndroidClass cls;
};

enum class AndroidCallKind { FindClass, ReleaseClass, ReleaseObject, GetStaticField, GetField,
                             CallStaticMethod, CallMethod };

/// One call made through a RecordingAndroidBridge, as plain data for tests to compare.
struct AndroidCall {
    AndroidCallKind kind = AndroidCallKind::FindClass;
    AndroidClass cls;            // FindClass (the handle given out), ReleaseClass, static field or call
    std::string className;       // the name cls was found by; empty when unknown
    AndroidObject object;        // the target of GetField and CallMethod, or the released object
    std::string name;            // field or method name
    AndroidResultType type = AndroidResultType::Void;  // the field's or the return's type
    AndroidArgs args;
    AndroidResult result;        // what the bridge answered (nothing when it threw)
    std::string error;           // the exception's message when the call threw

    /// One readable line, e.g. `CallStaticMethod android.os.VibrationEffect.createOneShot(long 100,
    /// int 200) : object -> obj#6` or `CallMethod obj#4.vibrate(obj#6) : void`.
    std::string ToString() const;
    bool operator==(const AndroidCall&) const = default;
};

/// Lets GoogleTest print a call as its line when an assertion fails.
void PrintTo(const AndroidCall& call, std::ostream* out);

/// A scripted Android for tests: records every call in order and answers from a table keyed by
/// field or method name. Unscripted reads answer 0 or false, and object answers are fresh
/// distinct handles: the same field reads as the same object while it lives, and every
/// object-returning method gives a new object (a new VibrationEffect per createOneShot).
/// Using a null object, or a class or object already released, throws as Android would.
class RecordingAndroidBridge final : public AndroidBridge {
public:
    /// Answers of a recent phone: SDK_INT 33, DEFAULT_AMPLITUDE -1, VIRTUAL_KEY 1, a vibrator with
    /// amplitude control, performHapticFeedback true.
    RecordingAndroidBridge();

    // Scripting. Each applies to every field or method of that name, on any class or object.
    void SetSdkInt(std::int32_t level);                 // Build$VERSION.SDK_INT
    void SetHasVibrator(bool value);                    // Vibrator.hasVibrator()
    void SetHasAmplitudeControl(bool value);            // Vibrator.hasAmplitudeControl()
    /// The answer must have the type the game asks for; otherwise the call throws.
    void Answer(std::string name, AndroidResult value);
    /// Calls of that method or field name, or FindClass of that class name, throw `message`.
    void FailOn(std::string name, std::string message = "scripted failure");

    // Inspection.
    const std::vector<AndroidCall>& Calls() const { return calls; }
    std::vector<AndroidCall> CallsNamed(std::string_view name) const;
    /// The first call of that field or method name, or nullptr.
    const AndroidCall* Find(std::string_view name) const;
    /// Every call's line, each ending in '\n'.
    std::string Transcript() const;
    /// Class handles found and not yet released.
    int OpenClassCount() const { return static_cast<int>(openClasses.size()); }
    /// Forgets the calls made so far; keeps the script and the handles.
    void ClearCalls() { calls.clear(); }

    bool IsAndroid() const override { return true; }
    AndroidClass FindClass(std::string_view name) override;
    void ReleaseClass(AndroidClass cls) override;
    void ReleaseObject(AndroidObject object) override;
    AndroidResult GetStaticField(AndroidClass cls, std::string_view name, AndroidResultType type) override;
    AndroidResult GetField(AndroidObject object, std::string_view name, AndroidResultType type) override;
    AndroidResult CallStaticMethod(AndroidClass cls, std::string_view name, AndroidResultType returnType,
                                   const AndroidArgs& args) override;
    AndroidResult CallMethod(AndroidObject object, std::string_view name, AndroidResultType returnType,
                             const AndroidArgs& args) override;

private:
    AndroidResult Respond(AndroidCall call, std::string fieldKey);
    [[noreturn]] void Throw(const AndroidCall& call, std::string message);
    void RequireClass(AndroidCall& call);
    void RequireObject(AndroidCall& call);
    bool IsOpen(AndroidClass cls) const;
    bool IsLive(AndroidObject object) const;
    std::string NameOf(AndroidClass cls) const;

    std::vector<AndroidCall> calls;
    std::map<std::string, AndroidResult, std::less<>> answers;
    std::map<std::string, std::string, std::less<>> failures;
    std::map<std::uint64_t, std::string> classNames;      // every class ever found
    std::vector<std::uint64_t> openClasses;
    std::vector<std::uint64_t> liveObjects;
    std::map<std::string, AndroidObject, std::less<>> fieldObjects;  // "target.field" -> its object
    std::uint64_t nextId = 1;                             // shared by classes and objects
};

} // namespace engine
