// The Android bridge's shared parts: the typed forms of calls, the process-wide current bridge,
// the desktop's null bridge, and the recording bridge tests script and inspect.
// A JNI-backed bridge for the Android build lives with that port, not here.
#include "engine/android_bridge.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "engine/log.h"

namespace engine {

// ArgType and ResultType turn a variant's index straight into the enum, so the alternatives and
// the enumerators must stand in the same order. These checks stop the build when Long or IntArray
// moves out of place.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(AndroidArgType::Long), AndroidArg>,
                             std::int64_t>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(AndroidArgType::IntArray), AndroidArg>,
                             std::vector<std::int32_t>>);
// Object is taken as the last enumerator, so its value plus one must equal the number of
// alternatives; adding a type on one side only fails here.
static_assert(std::variant_size_v<AndroidArg> == static_cast<size_t>(AndroidArgType::Object) + 1);
static_assert(std::variant_size_v<AndroidResult> == static_cast<size_t>(AndroidResultType::Object) + 1);

namespace {

std::string ObjectText(AndroidObject object) {
    return object.IsNull() ? "null" : "obj#" + std::to_string(object.id);
}

// to_chars writes no terminating zero, so the string is built from the range it filled. Its output
// doesn't depend on the locale, which keeps transcripts the same on each machine.
template <typename T>
std::string NumberText(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 64 characters hold any shortest float, double or integer
    return std::string(buffer, end);
}

// Gives "{1, 2}" for two elements and "{}" for none.
template <typename T>
std::string ArrayText(const std::vector<T>& values) {
    std::string text = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ", ";
        text += NumberText(values[i]);
    }
    return text + "}";
}

// Only quotes and backslashes are escaped, so that the end of the string can be told from its
// content; a line break is copied as it is.
std::string QuotedText(const std::string& value) {
    std::string text = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + "\"";
}

// Unpacks what a bridge answered; an answer of another type is a fault of that bridge.
template <typename T>
T Expect(const AndroidResult& result, std::string_view name) {
    // get_if asks for the exact alternative and converts nothing: an int answer to a long question
    // throws, even if the value would fit.
    if (const T* value = std::get_if<T>(&result)) return *value;
    throw AndroidException("bridge answered " + std::string(TypeName(ResultType(result))) + " for " +
                           std::string(name));
}

// Holds the one process-wide pointer and returns it by reference, so that Install can assign
// through it. As a local static it is ready even when first used while other statics are being set
// up.
AndroidBridge*& Installed() {
    static AndroidBridge* installed = nullptr;
    return installed;
}

} // namespace

// The cast is valid only while the variant and the enum share their order, which the assertions
// above guard.
AndroidArgType ArgType(const AndroidArg& arg) { return static_cast<AndroidArgType>(arg.index()); }

AndroidResultType ResultType(const AndroidResult& result) {
    return static_cast<AndroidResultType>(result.index());
}

// The switch has no default, which lets a compiler warn about an enumerator without a name; "?" is
// reached only by a value outside the enum.
std::string_view TypeName(AndroidArgType type) {
    switch (type) {
    case AndroidArgType::Boolean: return "boolean";
    case AndroidArgType::Int: return "int";
    case AndroidArgType::Long: return "long";
    case AndroidArgType::Float: return "float";
    case AndroidArgType::Double: return "double";
    case AndroidArgType::String: return "String";
    case AndroidArgType::LongArray: return "long[]";
    case AndroidArgType::IntArray: return "int[]";
    case AndroidArgType::Object: return "object";
    }
    return "?";
}

std::string_view TypeName(AndroidResultType type) {
    switch (type) {
    case AndroidResultType::Void: return "void";
    case AndroidResultType::Boolean: return "boolean";
    case AndroidResultType::Int: return "int";
    case AndroidResultType::Long: return "long";
    case AndroidResultType::Object: return "object";
    }
    return "?";
}

std::string ToString(const AndroidArg& arg) {
    // Numbers carry their type so an int 100 and a long 100 never read alike.
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The branches must be chosen at compile time, since NumberText would not compile for
            // a string or a vector. Whatever is not listed falls to ObjectText, so a new argument
            // type needs a branch of its own here.
            if constexpr (std::is_same_v<T, bool>) return value ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::int32_t>) return "int " + NumberText(value);
            else if constexpr (std::is_same_v<T, std::int64_t>) return "long " + NumberText(value);
            else if constexpr (std::is_same_v<T, float>) return "float " + NumberText(value);
            else if constexpr (std::is_same_v<T, double>) return "double " + NumberText(value);
            else if constexpr (std::is_same_v<T, std::string>) return QuotedText(value);
            else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) return "long[]" + ArrayText(value);
            else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) return "int[]" + ArrayText(value);
            else return ObjectText(value);
        },
        arg);
}

// Results carry no type word, unlike arguments, because AndroidCall::ToString has already written
// the type before the arrow. A void result gives empty text.
std::string ToString(const AndroidResult& result) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "";
            else if constexpr (std::is_same_v<T, bool>) return value ? "true" : "false";
            else if constexpr (std::is_same_v<T, AndroidObject>) return ObjectText(value);
            else return NumberText(value);
        },
        result);
}

// The integer widths are spelled out so that the variant picks the alternative matching the
// requested type; Expect would reject a zero of the other width.
AndroidResult DefaultResult(AndroidResultType type) {
    switch (type) {
    case AndroidResultType::Void: return std::monostate{};
    case AndroidResultType::Boolean: return false;
    case AndroidResultType::Int: return std::int32_t{0};
    case AndroidResultType::Long: return std::int64_t{0};
    case AndroidResultType::Object: return AndroidObject{};
    }
    return std::monostate{};
}

// ---- AndroidBridge: typed forms and the current bridge ----

std::int32_t AndroidBridge::GetStaticIntField(AndroidClass cls, std::string_view name) {
    // The typed forms all work this way: they pass the wanted type to the general call, then
    // unpack the answer with Expect, which throws an AndroidException with the member's name when
    // a bridge answers another type.
    return Expect<std::int32_t>(GetStaticField(cls, name, AndroidResultType::Int), name);
}

AndroidObject AndroidBridge::GetStaticObjectField(AndroidClass cls, std::string_view name) {
    return Expect<AndroidObject>(GetStaticField(cls, name, AndroidResultType::Object), name);
}

std::int32_t AndroidBridge::GetIntField(AndroidObject object, std::string_view name) {
    return Expect<std::int32_t>(GetField(object, name, AndroidResultType::Int), name);
}

AndroidObject AndroidBridge::GetObjectField(AndroidObject object, std::string_view name) {
    return Expect<AndroidObject>(GetField(object, name, AndroidResultType::Object), name);
}

void AndroidBridge::CallStaticVoidMethod(AndroidClass cls, std::string_view name, const AndroidArgs& args) {
    // The answer is dropped without a check, so a void call does not fail over what the bridge
    // returned.
    CallStaticMethod(cls, name, AndroidResultType::Void, args);
}

bool AndroidBridge::CallStaticBooleanMethod(AndroidClass cls, std::string_view name, const AndroidArgs& args) {
    return Expect<bool>(CallStaticMethod(cls, name, AndroidResultType::Boolean, args), name);
}

std::int32_t AndroidBridge::CallStaticIntMethod(AndroidClass cls, std::string_view name,
                                                const AndroidArgs& args) {
    return Expect<std::int32_t>(CallStaticMethod(cls, name, AndroidResultType::Int, args), name);
}

std::int64_t AndroidBridge::CallStaticLongMethod(AndroidClass cls, std::string_view name,
                                                 const AndroidArgs& args) {
    return Expect<std::int64_t>(CallStaticMethod(cls, name, AndroidResultType::Long, args), name);
}

AndroidObject AndroidBridge::CallStaticObjectMethod(AndroidClass cls, std::string_view name,
                                                    const AndroidArgs& args) {
    return Expect<AndroidObject>(CallStaticMethod(cls, name, AndroidResultType::Object, args), name);
}

void AndroidBridge::CallVoidMethod(AndroidObject object, std::string_view name, const AndroidArgs& args) {
    CallMethod(object, name, AndroidResultType::Void, args);
}

bool AndroidBridge::CallBooleanMethod(AndroidObject object, std::string_view name, const AndroidArgs& args) {
    return Expect<bool>(CallMethod(object, name, AndroidResultType::Boolean, args), name);
}

std::int32_t AndroidBridge::CallIntMethod(AndroidObject object, std::string_view name, const AndroidArgs& args) {
    return Expect<std::int32_t>(CallMethod(object, name, AndroidResultType::Int, args), name);
}

std::int64_t AndroidBridge::CallLongMethod(AndroidObject object, std::string_view name,
                                           const AndroidArgs& args) {
    return Expect<std::int64_t>(CallMethod(object, name, AndroidResultType::Long, args), name);
}

AndroidObject AndroidBridge::CallObjectMethod(AndroidObject object, std::string_view name,
                                              const AndroidArgs& args) {
    return Expect<AndroidObject>(CallMethod(object, name, AndroidResultType::Object, args), name);
}

// With nothing installed the caller gets the null bridge, so the result can be used without a test
// for null. Callers that keep the reference don't follow a later Install.
AndroidBridge& AndroidBridge::Current() {
    static NullAndroidBridge nullBridge;
    AndroidBridge* installed = Installed();
    return installed != nullptr ? *installed : nullBridge;
}

// Handing back the previous bridge lets a test restore it afterwards; installing nullptr brings
// back the null bridge. Only the pointer is stored, so the installer keeps the bridge alive until
// it has been replaced.
AndroidBridge* AndroidBridge::Install(AndroidBridge* bridge) {
    AndroidBridge* previous = Installed();
    Installed() = bridge;
    return previous;
}

// ---- NullAndroidBridge ----

AndroidClass NullAndroidBridge::FindClass(std::string_view) { return {}; }
// FindClass above hands out only a default handle, so there is nothing to give back here or in
// ReleaseObject.
void NullAndroidBridge::ReleaseClass(AndroidClass) {}
void NullAndroidBridge::ReleaseObject(AndroidObject) {}

// The null bridge answers each field and method with the zero, false or null of the requested
// type. The typed forms therefore succeed on the desktop, and callers see for instance SDK_INT as
// 0 and hasVibrator as false.
AndroidResult NullAndroidBridge::GetStaticField(AndroidClass, std::string_view, AndroidResultType type) {
    return DefaultResult(type);
}

AndroidResult NullAndroidBridge::GetField(AndroidObject, std::string_view, AndroidResultType type) {
    return DefaultResult(type);
}

AndroidResult NullAndroidBridge::CallStaticMethod(AndroidClass, std::string_view, AndroidResultType returnType,
                                                  const AndroidArgs&) {
    return DefaultResult(returnType);
}

AndroidResult NullAndroidBridge::CallMethod(AndroidObject, std::string_view, AndroidResultType returnType,
                                            const AndroidArgs&) {
    return DefaultResult(returnType);
}

// ---- ScopedAndroidClass ----

ScopedAndroidClass::ScopedAndroidClass(AndroidBridge& bridge, std::string_view name)
    : bridge(bridge), cls(bridge.FindClass(name)) {}

// Pairs with the FindClass in the constructor. If that throws, the object was never built and this
// does not run, so only a class that was handed out is released.
ScopedAndroidClass::~ScopedAndroidClass() {
    // Runs while an exception from a call made with the class may be propagating: never throw.
    try {
        bridge.ReleaseClass(cls);
    } catch (const std::exception& e) {
        // The failure ends in the log, as a second exception during unwinding would terminate the
        // program.
        Log::Error(std::string("Android: releasing a class failed: ") + e.what());
    }
}

// ---- AndroidCall ----

std::string AndroidCall::ToString() const {
    // A handle whose name is not known, such as a null one, is shown by its number instead.
    const std::string classText = className.empty() ? "class#" + std::to_string(cls.id) : className;
    std::string line;
    // Appends "target.name(args) : type" to what the line already holds, so each case below must
    // assign its leading word first. Fields leave out the brackets, which tells them from methods
    // called without arguments.
    auto signature = [&](const std::string& target, bool withArgs) {
        line += target + "." + name;
        if (withArgs) {
            line += "(";
            for (size_t i = 0; i < args.size(); ++i) {
                if (i > 0) line += ", ";
                // The engine:: is needed because, inside this member, a plain ToString would find
                // the member itself and not the free functions.
                line += engine::ToString(args[i]);
            }
            line += ")";
        }
        line += " : " + std::string(TypeName(type));
    };
    // With a class named Foo and an answer of 33, a field read becomes "GetStaticField Foo.SDK_INT
    // : int -> 33".
    switch (kind) {
    case AndroidCallKind::FindClass:
        line = "FindClass " + className;
        // A failed lookup got no handle, so its line ends with the error alone.
        if (error.empty()) line += " -> class#" + std::to_string(cls.id);
        break;
    case AndroidCallKind::ReleaseClass:
        line = "ReleaseClass " + classText;
        if (!className.empty()) line += " (class#" + std::to_string(cls.id) + ")";
        break;
    case AndroidCallKind::ReleaseObject: line = "ReleaseObject " + ObjectText(object); break;
    case AndroidCallKind::GetStaticField: line = "GetStaticField "; signature(classText, false); break;
    case AndroidCallKind::GetField: line = "GetField "; signature(ObjectText(object), false); break;
    case AndroidCallKind::CallStaticMethod: line = "CallStaticMethod "; signature(classText, true); break;
    case AndroidCallKind::CallMethod: line = "CallMethod "; signature(ObjectText(object), true); break;
    }
    // Finding and releasing have no answer of the kind that result holds, so no arrow is written
    // for them from there.
    const bool answers = kind != AndroidCallKind::FindClass && kind != AndroidCallKind::ReleaseClass &&
                         kind != AndroidCallKind::ReleaseObject;
    // An error takes the place of the answer: a call that threw returned nothing to its caller.
    if (!error.empty()) line += " !! " + error;
    else if (answers && type != AndroidResultType::Void) line += " -> " + engine::ToString(result);
    return line;
}

// GoogleTest looks for a function of this form beside the type and uses it to print a call in a
// failed assertion.
void PrintTo(const AndroidCall& call, std::ostream* out) { *out << call.ToString(); }

// ---- RecordingAndroidBridge ----

RecordingAndroidBridge::RecordingAndroidBridge() {
    // Real Android values, so a test that scripts nothing still sees a plausible device.
    answers["SDK_INT"] = std::int32_t{33};
    // The type of each stored value matters as much as the value: Respond refuses a request whose
    // type differs from it.
    answers["DEFAULT_AMPLITUDE"] = std::int32_t{-1};
    answers["VIRTUAL_KEY"] = std::int32_t{1};
    answers["hasVibrator"] = true;
    answers["hasAmplitudeControl"] = true;
    answers["performHapticFeedback"] = true;
}

// These setters replace the entries made in the constructor, so they take effect from the next
// call on.
void RecordingAndroidBridge::SetSdkInt(std::int32_t level) { answers["SDK_INT"] = level; }
void RecordingAndroidBridge::SetHasVibrator(bool value) { answers["hasVibrator"] = value; }
void RecordingAndroidBridge::SetHasAmplitudeControl(bool value) { answers["hasAmplitudeControl"] = value; }

// The last answer for a name wins. The key is the bare name without its class, so a field and a
// method of the same name share one answer, whichever class or object they are asked of.
void RecordingAndroidBridge::Answer(std::string name, AndroidResult value) {
    answers.insert_or_assign(std::move(name), std::move(value));
}

// The failure stays in force for later calls of that name and goes before an answer scripted for
// it. For FindClass the name to give is the class's; releases don't look here.
void RecordingAndroidBridge::FailOn(std::string name, std::string message) {
    failures.insert_or_assign(std::move(name), std::move(message));
}

// Returns copies in the order of the calls, failed ones included. Lookups of classes fill
// className and not name, so they can't be found by the class's name here.
std::vector<AndroidCall> RecordingAndroidBridge::CallsNamed(std::string_view name) const {
    std::vector<AndroidCall> named;
    for (const AndroidCall& call : calls)
        if (call.name == name) named.push_back(call);
    return named;
}

// Gives the first match, or nullptr. It points into the record itself, not at a copy, so read it
// before more calls are recorded.
const AndroidCall* RecordingAndroidBridge::Find(std::string_view name) const {
    auto it = std::find_if(calls.begin(), calls.end(), [&](const AndroidCall& c) { return c.name == name; });
    return it == calls.end() ? nullptr : &*it;
}

// One line per call in the order they were made, each ended by a line break, the last one too.
std::string RecordingAndroidBridge::Transcript() const {
    std::string text;
    for (const AndroidCall& call : calls) text += call.ToString() + "\n";
    return text;
}

// A class is open from its FindClass to its ReleaseClass; the handle's number decides, not the
// class's name.
bool RecordingAndroidBridge::IsOpen(AndroidClass cls) const {
    return std::find(openClasses.begin(), openClasses.end(), cls.id) != openClasses.end();
}

bool RecordingAndroidBridge::IsLive(AndroidObject object) const {
    return std::find(liveObjects.begin(), liveObjects.end(), object.id) != liveObjects.end();
}

// Names are kept after a release, so that a late call on the class can still be reported by name.
// An unknown handle gives an empty string.
std::string RecordingAndroidBridge::NameOf(AndroidClass cls) const {
    auto it = classNames.find(cls.id);
    return it == classNames.end() ? std::string() : it->second;
}

// Records the call before throwing, so the transcript shows the attempt with its error. It never
// returns, and its callers rely on that: the release methods would otherwise go on to erase an
// entry they did not find.
void RecordingAndroidBridge::Throw(const AndroidCall& call, std::string message) {
    AndroidCall failed = call;
    failed.result = std::monostate{};
    failed.error = message;
    calls.push_back(std::move(failed));
    throw AndroidException(message);
}

// A JNI call with a stale or null class would crash the app; failing loudly here finds it first.
void RecordingAndroidBridge::RequireClass(AndroidCall& call) {
    // Null is tested first, as a null handle is not among the open ones either and would be
    // reported as released.
    if (call.cls.IsNull()) Throw(call, "java.lang.NullPointerException: " + call.name + " on a null class");
    if (!IsOpen(call.cls)) Throw(call, call.name + " on a released class");
}

void RecordingAndroidBridge::RequireObject(AndroidCall& call) {
    if (call.object.IsNull())
        Throw(call, "java.lang.NullPointerException: " + call.name + " on a null object");
    // An object counts as live once the bridge has answered with it, until ReleaseObject. A handle
    // that was made up and not handed out is refused here too.
    if (!IsLive(call.object)) Throw(call, call.name + " on a released object");
}

// Decides the answer in a fixed order: a scripted failure, then a scripted answer, then an object
// made up on the spot, then the type's default. The call is recorded exactly once on each path, by
// Throw or at the end. fieldKey names the field being read and is empty for method calls.
AndroidResult RecordingAndroidBridge::Respond(AndroidCall call, std::string fieldKey) {
    if (auto failure = failures.find(call.name); failure != failures.end()) Throw(call, failure->second);

    AndroidResult result;
    if (auto scripted = answers.find(call.name); scripted != answers.end()) {
        if (ResultType(scripted->second) != call.type) {
            // The game asked for the wrong type (say hasVibrator as an int): JNI would not find it.
            Throw(call, "no " + std::string(TypeName(call.type)) + " " + call.name + ": it is " +
                                       std::string(TypeName(ResultType(scripted->second))));
        }
        result = scripted->second;
        // A scripted object did not come from nextId, so it must be put on the live list before
        // the game may use or release it. It is added only when absent: one release then ends it,
        // and the next answer makes it live again.
        if (const AndroidObject* object = std::get_if<AndroidObject>(&result); object && !object->IsNull() &&
                                                                              !IsLive(*object))
            liveObjects.push_back(object->id);
    } else if (call.type == AndroidResultType::Object) {
        // A field read twice gives the same object, as on a device: if the first read gives obj#5,
        // so does the second. Once obj#5 is released, the next read makes a new one. Methods have
        // no key and get a new object each time.
        auto cached = fieldKey.empty() ? fieldObjects.end() : fieldObjects.find(fieldKey);
        if (cached != fieldObjects.end() && IsLive(cached->second)) {
            result = cached->second;
        } else {
            // Classes and objects draw from the same counter, so a number given to a class is not
            // given to an object as well.
            AndroidObject fresh{nextId++};
            liveObjects.push_back(fresh.id);
            if (!fieldKey.empty()) fieldObjects.insert_or_assign(fieldKey, fresh);
            result = fresh;
        }
    } else {
        // Plain values without a script end here, and so do void calls.
        result = DefaultResult(call.type);
    }
    // The result is stored in the record and also kept apart, because call is moved away on the
    // next line.
    call.result = result;
    calls.push_back(std::move(call));
    return result;
}

// Each lookup opens a new handle, even for a class that is already open, so each needs a release
// of its own.
AndroidClass RecordingAndroidBridge::FindClass(std::string_view name) {
    AndroidCall call;
    call.kind = AndroidCallKind::FindClass;
    call.className = std::string(name);
    // Tested before a number is taken, so a failed lookup leaves nothing open.
    if (auto failure = failures.find(name); failure != failures.end()) Throw(call, failure->second);
    call.cls = AndroidClass{nextId++};
    classNames[call.cls.id] = call.className;
    openClasses.push_back(call.cls.id);
    calls.push_back(call);
    return call.cls;
}

// Releasing a null class is recorded and otherwise ignored, which lets ScopedAndroidClass release
// whatever it was given. A second release of the same handle throws.
void RecordingAndroidBridge::ReleaseClass(AndroidClass cls) {
    AndroidCall call;
    call.kind = AndroidCallKind::ReleaseClass;
    call.cls = cls;
    call.className = NameOf(cls);
    if (!cls.IsNull()) {
        auto it = std::find(openClasses.begin(), openClasses.end(), cls.id);
        // Thrown before the success is recorded below, so a refused release appears once in the
        // transcript, with its error.
        if (it == openClasses.end()) Throw(call, "releasing a class that is not held");
        openClasses.erase(it);
    }
    calls.push_back(std::move(call));
}

// Follows the rules of ReleaseClass: null is accepted, and an object that is not live throws. The
// cache of field objects is left alone, since Respond checks there whether the object is still
// live.
void RecordingAndroidBridge::ReleaseObject(AndroidObject object) {
    AndroidCall call;
    call.kind = AndroidCallKind::ReleaseObject;
    call.object = object;
    if (!object.IsNull()) {
        auto it = std::find(liveObjects.begin(), liveObjects.end(), object.id);
        if (it == liveObjects.end()) Throw(call, "releasing an object that is not held");
        liveObjects.erase(it);
    }
    calls.push_back(std::move(call));
}

AndroidResult RecordingAndroidBridge::GetStaticField(AndroidClass cls, std::string_view name,
                                                     AndroidResultType type) {
    AndroidCall call;
    call.kind = AndroidCallKind::GetStaticField;
    call.cls = cls;
    call.className = NameOf(cls);
    call.name = std::string(name);
    call.type = type;
    // The record must be filled in by now, because a refused call is written to the transcript
    // just as it stands.
    RequireClass(call);
    // Built in a statement of its own: within the call to Respond, the move of call could happen
    // first and leave the names empty. The key uses the class's name, so two handles of the same
    // class see the same field object.
    std::string key = call.className + "." + call.name;
    return Respond(std::move(call), std::move(key));
}

AndroidResult RecordingAndroidBridge::GetField(AndroidObject object, std::string_view name,
                                               AndroidResultType type) {
    AndroidCall call;
    call.kind = AndroidCallKind::GetField;
    call.object = object;
    call.name = std::string(name);
    call.type = type;
    RequireObject(call);
    // Here the key holds the object's number, as in "obj#7.view", so equal fields of two objects
    // are kept apart.
    std::string key = ObjectText(object) + "." + call.name;
    return Respond(std::move(call), std::move(key));
}

AndroidResult RecordingAndroidBridge::CallStaticMethod(AndroidClass cls, std::string_view name,
                                                       AndroidResultType returnType, const AndroidArgs& args) {
    AndroidCall call;
    call.kind = AndroidCallKind::CallStaticMethod;
    call.cls = cls;
    call.className = NameOf(cls);
    call.name = std::string(name);
    call.type = returnType;
    call.args = args;
    RequireClass(call);
    // The empty key turns off the field cache: two calls that return objects get two different
    // ones, each to be released, unless the answer is scripted.
    return Respond(std::move(call), {});
}

AndroidResult RecordingAndroidBridge::CallMethod(AndroidObject object, std::string_view name,
                                                 AndroidResultType returnType, const AndroidArgs& args) {
    AndroidCall call;
    call.kind = AndroidCallKind::CallMethod;
    call.object = object;
    call.name = std::string(name);
    call.type = returnType;
    call.args = args;
    // Checked before the scripted failures in Respond, so a call on a released object reports
    // that, even when FailOn names the method.
    RequireObject(call);
    return Respond(std::move(call), {});
}

} // namespace engine
