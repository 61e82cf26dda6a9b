// The JNI bridge. Every operation runs inside a local frame of its own, so whatever local
// references JNI hands out on the way (classes, strings, arrays, reflected members, the
// exception) are gone when it returns, also when it throws; what the game keeps becomes a
// global reference behind a handle.
#include "platform/android/jni_bridge.h"

#include <type_traits>

using namespace engine;

namespace android {

namespace {

constexpr jint kStaticModifier = 0x0008;  // java.lang.reflect.Modifier.STATIC

// Yields a C++ copy of a Java string and leaves no exception pending, so it can be used while an
// error message is being put together. A null string becomes the word "null".
std::string Utf(JNIEnv* env, jstring text) {
    if (text == nullptr) return "null";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();  // out of memory: the text is only ever for a message
        return "?";
    }
    // The copy has to be made before the release, after which `chars` is no longer valid.
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// Pops its frame however the scope is left; Pop keeps one reference in the frame below.
class LocalFrame {
public:
    // The capacity is the number of local references JNI guarantees room for. A failed push leaves
    // a Java exception pending, which is cleared before the C++ one is thrown. The destructor does
    // not run after a throwing constructor, so no frame is popped that was not pushed.
    LocalFrame(JNIEnv* env, jint capacity) : env(env) {
        if (env->PushLocalFrame(capacity) != 0) {
            env->ExceptionClear();
            throw AndroidException("java.lang.OutOfMemoryError: no room for " + std::to_string(capacity) +
                                   " local references");
        }
    }
    ~LocalFrame() {
        if (open) env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    // Closes the frame early and returns a new reference to `keep`, valid in the enclosing frame;
    // the old one dies with this frame. Clearing `open` first stops the destructor from popping
    // the enclosing frame as well.
    jobject Pop(jobject keep) {
        open = false;
        return env->PopLocalFrame(keep);
    }

private:
    JNIEnv* env;
    bool open = true;
};

// JNI's FindClass wants slashes where Java source has dots: "java.lang.String" becomes
// "java/lang/String". A name already written with slashes, or an array name such as "[J", passes
// through unchanged.
std::string JavaName(std::string_view name) {
    std::string slashed(name);
    for (char& c : slashed)
        if (c == '.') c = '/';
    return slashed;
}

} // namespace

// Members of java.lang.Class and java.lang.reflect, held for the bridge's life.
struct JniAndroidBridge::Reflection {
    // These classes are global references and must be deleted. The method IDs further down are not
    // references and need no release.
    jclass stringClass = nullptr, longArrayClass = nullptr, intArrayClass = nullptr;
    // The primitive types themselves, such as int.class, not their boxes. Reflection reports these
    // for primitive parameters, fields and results.
    jclass booleanType = nullptr, intType = nullptr, longType = nullptr, floatType = nullptr,
           doubleType = nullptr, voidType = nullptr;
    jmethodID getMethods = nullptr, getField = nullptr, className = nullptr, isPrimitive = nullptr;
    jmethodID methodName = nullptr, methodParameters = nullptr, methodReturn = nullptr, methodModifiers = nullptr;
    jmethodID fieldType = nullptr, fieldModifiers = nullptr;
    jmethodID throwableText = nullptr;

    // Returns the addresses of the fields, so that the null check, the clean-up after a failed
    // constructor and the destructor all walk the same list. A class field added above must be
    // added here too, or its global reference leaks.
    std::vector<jclass*> Classes() {
        return {&stringClass, &longArrayClass, &intArrayClass, &booleanType, &intType,
                &longType,    &floatType,      &doubleType,    &voidType};
    }
};

// `doing` is a callable, so the message text is built only when an exception is pending. Most JNI
// functions must not be called with one pending, which is why a check follows nearly each call
// that can throw.
template <typename Doing>
void JniAndroidBridge::Check(Doing doing) {
    if (env->ExceptionCheck()) ThrowPending(doing());
}

// Turns the pending Java exception into an AndroidException whose text is the throwable's toString
// followed by what was being done, in parentheses. The exception is cleared first, because
// toString could not be called while it was pending.
void JniAndroidBridge::ThrowPending(const std::string& doing) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "a Java exception";
    // While the constructor is still looking things up, toString may not have been found yet. The
    // message then reads, for example, "a Java exception (finding class java/lang/String)".
    if (thrown != nullptr && reflection != nullptr && reflection->throwableText != nullptr) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, reflection->throwableText));
        if (env->ExceptionCheck()) env->ExceptionClear();  // toString itself threw: keep the plain text
        else text = Utf(env, described);
        env->DeleteLocalRef(described);
    }
    env->DeleteLocalRef(thrown);
    throw AndroidException(text + " (" + doing + ")");
}

// The environment is stored for the bridge's whole life, and JNI ties a JNIEnv to its thread, so
// the bridge must be used and destroyed on the thread that created it.
JniAndroidBridge::JniAndroidBridge(JNIEnv* jni) : env(jni) {
    if (env == nullptr) throw AndroidException("no JNI environment for the Android bridge");
    auto* r = new Reflection;
    // Set before the lookups start, because ThrowPending reads it if one of them fails.
    reflection = r;
    try {
        // The lookups below make 19 local references: six classes up to int[], a box and a type
        // for each of six primitives, and Throwable. The frame sits inside the try block, so it is
        // popped before the handler runs.
        LocalFrame frame(env, 32);
        auto cls = [&](const char* name) {
            jclass found = env->FindClass(name);
            Check([&] { return std::string("finding class ") + name; });
            return found;
        };
        auto method = [&](jclass owner, const char* name, const char* signature) {
            jmethodID id = env->GetMethodID(owner, name, signature);
            Check([&] { return std::string("finding method ") + name; });
            return id;
        };
        // NewGlobalRef returns null when no reference is left. That is not tested here but for all
        // the held classes together at the end of the try block.
        auto global = [&](jobject local) { return static_cast<jclass>(env->NewGlobalRef(local)); };
        // FindClass cannot find a primitive type by name, so it is read from the box's static TYPE
        // field: Integer.TYPE is int.class.
        auto primitive = [&](const char* box) {
            jclass boxClass = cls(box);
            jfieldID type = env->GetStaticFieldID(boxClass, "TYPE", "Ljava/lang/Class;");
            Check([&] { return std::string("finding ") + box + ".TYPE"; });
            return global(env->GetStaticObjectField(boxClass, type));
        };
        jclass classClass = cls("java/lang/Class");
        jclass methodClass = cls("java/lang/reflect/Method");
        jclass fieldClass = cls("java/lang/reflect/Field");
        r->stringClass = global(cls("java/lang/String"));
        // JNI's own name for the class of long[]; "[I" is that of int[].
        r->longArrayClass = global(cls("[J"));
        r->intArrayClass = global(cls("[I"));
        r->booleanType = primitive("java/lang/Boolean");
        r->intType = primitive("java/lang/Integer");
        r->longType = primitive("java/lang/Long");
        r->floatType = primitive("java/lang/Float");
        r->doubleType = primitive("java/lang/Double");
        r->voidType = primitive("java/lang/Void");
        // Class.getMethods lists public methods, inherited ones included, and getField likewise
        // finds public fields. Non-public members therefore cannot be resolved through this
        // bridge.
        r->getMethods = method(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
        r->getField = method(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
        r->className = method(classClass, "getName", "()Ljava/lang/String;");
        r->isPrimitive = method(classClass, "isPrimitive", "()Z");
        r->methodName = method(methodClass, "getName", "()Ljava/lang/String;");
        r->methodParameters = method(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
        r->methodReturn = method(methodClass, "getReturnType", "()Ljava/lang/Class;");
        r->methodModifiers = method(methodClass, "getModifiers", "()I");
        r->fieldType = method(fieldClass, "getType", "()Ljava/lang/Class;");
        r->fieldModifiers = method(fieldClass, "getModifiers", "()I");
        r->throwableText = method(cls("java/lang/Throwable"), "toString", "()Ljava/lang/String;");
        for (jclass* held : r->Classes())
            if (*held == nullptr) throw AndroidException("java.lang.OutOfMemoryError: no global reference left");
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the global
        // references made so far are deleted here. Fields not reached yet are still null and are
        // skipped.
        for (jclass* held : r->Classes())
            if (*held != nullptr) env->DeleteGlobalRef(*held);
        delete r;
        reflection = nullptr;
        throw;
    }
}

// Releases what the game still holds along with the bridge's own classes. Class handles need no
// step of their own, as they are just indexes into `classes`.
JniAndroidBridge::~JniAndroidBridge() {
    for (auto& [id, object] : objects) env->DeleteGlobalRef(object.ref);
    for (ClassEntry& entry : classes) env->DeleteGlobalRef(entry.ref);
    for (jclass* held : reflection->Classes()) env->DeleteGlobalRef(*held);
    delete reflection;
}

// ---- handles ----

size_t JniAndroidBridge::ClassIndex(jclass cls) {
    // Two references to one class can have different values, so they are compared with
    // IsSameObject and not with ==. The indexes found here are stored in handles, objects and
    // cache keys, so entries must keep their places.
    for (size_t i = 0; i < classes.size(); ++i)
        if (env->IsSameObject(classes[i].ref, cls)) return i;
    auto name = static_cast<jstring>(env->CallObjectMethod(cls, reflection->className));
    // Checked before the global reference is made, so a failure here leaves nothing to release.
    Check([] { return std::string("naming a class"); });
    ClassEntry entry{static_cast<jclass>(env->NewGlobalRef(cls)), Utf(env, name)};
    env->DeleteLocalRef(name);
    if (entry.ref == nullptr) throw AndroidException("java.lang.OutOfMemoryError: no global reference left");
    classes.push_back(std::move(entry));
    return classes.size() - 1;
}

// Turns a class handle into its index in `classes`. A null handle and a released one give
// different messages, and `name` is the member being asked for, so the message shows which access
// failed.
size_t JniAndroidBridge::Handle(AndroidClass cls, std::string_view name) const {
    if (cls.IsNull()) throw AndroidException("java.lang.NullPointerException: " + std::string(name) + " on a null class");
    auto it = handles.find(cls.id);
    if (it == handles.end()) throw AndroidException(std::string(name) + " on a released class");
    return it->second;
}

// The counterpart of Handle for objects. It throws before any JNI call is made, so a stale handle
// never reaches Java.
const JniAndroidBridge::ObjectEntry& JniAndroidBridge::Object(AndroidObject object, std::string_view name) const {
    if (object.IsNull())
        throw AndroidException("java.lang.NullPointerException: " + std::string(name) + " on a null object");
    auto it = objects.find(object.id);
    if (it == objects.end()) throw AndroidException(std::string(name) + " on a released object");
    return it->second;
}

// Makes a local reference outlive its frame by putting a global one behind a new handle. Java null
// becomes a null handle and takes up no entry. Keeping the same Java object twice gives two
// handles, each with its own reference and its own release.
AndroidObject JniAndroidBridge::Keep(jobject local) {
    if (local == nullptr) return {};
    jclass cls = env->GetObjectClass(local);
    // This is the object's runtime class, not the type the method or field declared. Later calls
    // on the handle are resolved against it.
    const size_t index = ClassIndex(cls);
    env->DeleteLocalRef(cls);
    jobject global = env->NewGlobalRef(local);
    if (global == nullptr) throw AndroidException("java.lang.OutOfMemoryError: no global reference left");
    // Classes and objects draw their ids from the same counter, so a class handle and an object
    // handle do not share an id.
    AndroidObject handle{nextId++};
    objects.emplace(handle.id, ObjectEntry{global, index});
    return handle;
}

// Each call gives out a new handle, to be released separately, but handles to one class share an
// index. A name is looked up in Java once; a failed lookup is not remembered and is tried again
// next time.
AndroidClass JniAndroidBridge::FindClass(std::string_view name) {
    size_t index;
    if (auto known = classByName.find(std::string(name)); known != classByName.end()) {
        index = known->second;
    } else {
        LocalFrame frame(env, 8);
        jclass found = env->FindClass(JavaName(name).c_str());
        Check([&] { return "finding class " + std::string(name); });
        // "a.B" and "a/B" are cached as separate names, yet ClassIndex recognises the class and
        // gives both the same index.
        index = ClassIndex(found);
        classByName.emplace(std::string(name), index);
    }
    AndroidClass handle{nextId++};
    handles.emplace(handle.id, index);
    return handle;
}

// Releasing null does nothing, while releasing a handle twice throws. The global reference to the
// class stays until the bridge is destroyed.
void JniAndroidBridge::ReleaseClass(AndroidClass cls) {
    if (cls.IsNull()) return;
    // The class itself stays known: the game asks for the same few classes again and again.
    if (handles.erase(cls.id) == 0) throw AndroidException("releasing a class that is not held");
}

// Drops the handle and its global reference, after which Java may collect the object if nothing
// else refers to it. Null is ignored and a second release throws.
void JniAndroidBridge::ReleaseObject(AndroidObject object) {
    if (object.IsNull()) return;
    auto it = objects.find(object.id);
    if (it == objects.end()) throw AndroidException("releasing an object that is not held");
    env->DeleteGlobalRef(it->second.ref);
    objects.erase(it);
}

// ---- resolution ----

bool JniAndroidBridge::Returns(jclass returnType, AndroidResultType type) {
    // Primitive results must match exactly: a method returning long is not found when an Int is
    // asked for.
    switch (type) {
    case AndroidResultType::Void: return env->IsSameObject(returnType, reflection->voidType);
    case AndroidResultType::Boolean: return env->IsSameObject(returnType, reflection->booleanType);
    case AndroidResultType::Int: return env->IsSameObject(returnType, reflection->intType);
    case AndroidResultType::Long: return env->IsSameObject(returnType, reflection->longType);
    case AndroidResultType::Object: break;
    }
    // Object stands for any reference type, so a method returning String fits. The type void
    // counts as primitive in Java, so a void method does not fit.
    const bool primitive = env->CallBooleanMethod(returnType, reflection->isPrimitive);
    Check([] { return std::string("asking a type"); });
    return !primitive;
}

bool JniAndroidBridge::Accepts(jclass parameter, const AndroidArg& arg) {
    // Exact for primitives: Java would widen an int to a long, but then vibrate(100) and
    // vibrate(100L) could reach different overloads than the game's types say.
    return std::visit(
        [&](const auto& value) -> bool {
            using T = std::decay_t<decltype(value)>;
            // IsAssignableFrom asks whether its first class can be cast to its second, the reverse
            // of Java's isAssignableFrom. A string therefore fits a parameter of type String,
            // CharSequence or Object.
            const Reflection& r = *reflection;
            if constexpr (std::is_same_v<T, bool>) return env->IsSameObject(parameter, r.booleanType);
            else if constexpr (std::is_same_v<T, std::int32_t>) return env->IsSameObject(parameter, r.intType);
            else if constexpr (std::is_same_v<T, std::int64_t>) return env->IsSameObject(parameter, r.longType);
            else if constexpr (std::is_same_v<T, float>) return env->IsSameObject(parameter, r.floatType);
            else if constexpr (std::is_same_v<T, double>) return env->IsSameObject(parameter, r.doubleType);
            else if constexpr (std::is_same_v<T, std::string>) return env->IsAssignableFrom(r.stringClass, parameter);
            else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>)
                return env->IsAssignableFrom(r.longArrayClass, parameter);
            else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
                return env->IsAssignableFrom(r.intArrayClass, parameter);
            else {
                // Judged by the runtime class stored with the handle. ResolveMethod has already
                // passed each object argument through Object while building its key, so the entry
                // exists here.
                if (!value.IsNull()) return env->IsAssignableFrom(classes[objects.at(value.id).cls].ref, parameter);
                const bool primitive = env->CallBooleanMethod(parameter, r.isPrimitive);
                Check([] { return std::string("asking a type"); });
                return !primitive;  // null fits any reference type
            }
        },
        arg);
}

// Writes out a call for error messages, with each object shown by its runtime class, since that is
// what decided which methods fit.
std::string JniAndroidBridge::Describe(std::string_view name, AndroidResultType type, const AndroidArgs& args) const {
    std::string text = std::string(name) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        const auto* object = std::get_if<AndroidObject>(&args[i]);
        if (object == nullptr) text += TypeName(ArgType(args[i]));
        else if (object->IsNull()) text += "null";
        else text += classes[objects.at(object->id).cls].name;
    }
    return text + ") : " + std::string(TypeName(type));
}

// Finds a public field once per class, kind, name and type, then answers from `fields`. The cached
// ID stays valid because `classes` holds a global reference that keeps the class loaded. Failures
// throw before anything is stored, so they are looked up again.
jfieldID JniAndroidBridge::ResolveField(size_t cls, bool isStatic, std::string_view name, AndroidResultType type) {
    std::string key = std::to_string(cls) + (isStatic ? "S." : "I.") + std::string(name) + ":" +
                      std::string(TypeName(type));
    if (auto cached = fields.find(key); cached != fields.end()) return cached->second;
    ++lookups;
    const std::string what = std::string(isStatic ? "static " : "") + std::string(TypeName(type)) + " field " +
                             classes[cls].name + "." + std::string(name);
    if (type == AndroidResultType::Void) throw AndroidException("no " + what + ": a field has a value");
    LocalFrame frame(env, 8);
    // The string_view need not end in a null character, so it is copied into a string before JNI
    // reads it.
    jstring javaName = env->NewStringUTF(std::string(name).c_str());
    Check([&] { return "looking up " + what; });
    jobject field = env->CallObjectMethod(classes[cls].ref, reflection->getField, javaName);
    Check([&] { return "looking up " + what; });
    const jint modifiers = env->CallIntMethod(field, reflection->fieldModifiers);
    Check([&] { return "looking up " + what; });
    auto fieldType = static_cast<jclass>(env->CallObjectMethod(field, reflection->fieldType));
    Check([&] { return "looking up " + what; });
    // getField finds static and instance fields alike and ignores the type. Both are compared here
    // because reading through an ID with the wrong kind of JNI getter is undefined.
    if (((modifiers & kStaticModifier) != 0) != isStatic || !Returns(fieldType, type))
        throw AndroidException("no public " + what);
    jfieldID id = env->FromReflectedField(field);
    Check([&] { return "looking up " + what; });
    fields.emplace(std::move(key), id);
    return id;
}

jmethodID JniAndroidBridge::ResolveMethod(size_t cls, bool isStatic, std::string_view name, AndroidResultType type,
                                          const AndroidArgs& args) {
    // The shape of a call: where, what name, each argument's Java type (an object's class), the result.
    std::string key = std::to_string(cls) + (isStatic ? "S." : "I.") + std::string(name) + "(";
    for (const AndroidArg& arg : args) {
        if (const auto* object = std::get_if<AndroidObject>(&arg)) {
            // Objects of one class share a key, for example "L5" for class index 5, because the
            // class decides which overload fits. Null has its own mark, as it fits any reference
            // type.
            key += object->IsNull() ? "null" : "L" + std::to_string(Object(*object, name).cls);
        } else {
            key += TypeName(ArgType(arg));
        }
        key += ",";
    }
    key += ")" + std::string(TypeName(type));
    if (auto cached = methods.find(key); cached != methods.end()) return cached->second;
    jmethodID id = Reflect(cls, isStatic, name, type, args);
    methods.emplace(std::move(key), id);
    return id;
}

// Goes through the public methods of the class, keeps those with the right name, kind, result and
// parameters, and picks the most specific. This costs several JNI calls per method, which is why
// ResolveMethod caches the result.
jmethodID JniAndroidBridge::Reflect(size_t cls, bool isStatic, std::string_view name, AndroidResultType type,
                                    const AndroidArgs& args) {
    ++lookups;
    const Reflection& r = *reflection;
    auto what = [&] {
        return std::string(isStatic ? "static method " : "method ") + classes[cls].name + "." +
               Describe(name, type, args);
    };
    LocalFrame frame(env, 16);
    auto all = static_cast<jobjectArray>(env->CallObjectMethod(classes[cls].ref, r.getMethods));
    Check([&] { return "looking up " + what(); });
    const jsize count = env->GetArrayLength(all);
    std::vector<jobject> fitting;
    for (jsize i = 0; i < count; ++i) {
        // A class can have hundreds of methods, so each gets its own frame. Every `continue` below
        // pops it, and references do not pile up over the loop.
        LocalFrame one(env, 8);
        jobject method = env->GetObjectArrayElement(all, i);
        auto methodName = static_cast<jstring>(env->CallObjectMethod(method, r.methodName));
        Check([&] { return "looking up " + what(); });
        if (Utf(env, methodName) != name) continue;
        const jint modifiers = env->CallIntMethod(method, r.methodModifiers);
        Check([&] { return "looking up " + what(); });
        if (((modifiers & kStaticModifier) != 0) != isStatic) continue;
        auto returnType = static_cast<jclass>(env->CallObjectMethod(method, r.methodReturn));
        Check([&] { return "looking up " + what(); });
        if (!Returns(returnType, type)) continue;
        auto parameters = static_cast<jobjectArray>(env->CallObjectMethod(method, r.methodParameters));
        Check([&] { return "looking up " + what(); });
        // A varargs method has a single array parameter here, so its arguments must come as one
        // array.
        if (env->GetArrayLength(parameters) != static_cast<jsize>(args.size())) continue;
        bool accepts = true;
        for (size_t k = 0; k < args.size() && accepts; ++k) {
            auto parameter = static_cast<jclass>(env->GetObjectArrayElement(parameters, static_cast<jsize>(k)));
            accepts = Accepts(parameter, args[k]);
            // Released at once, so a long parameter list does not fill the small frame.
            env->DeleteLocalRef(parameter);
        }
        if (!accepts) continue;
        if (env->EnsureLocalCapacity(static_cast<jint>(fitting.size()) + 16) != 0) {
            env->ExceptionClear();
            throw AndroidException("java.lang.OutOfMemoryError: no room for local references");
        }
        // Carries the method into the outer frame, where it stays valid until this function
        // returns. The loop's own frame is then closed already.
        fitting.push_back(one.Pop(method));
    }
    if (fitting.empty()) throw AndroidException("no public " + what());

    // Several fit (say f(Object) and f(String) for a string): take the one whose parameters
    // all fit every other's, as Java's own choice of overload would.
    auto moreSpecific = [&](jobject a, jobject b) {
        LocalFrame pair(env, 8);
        auto pa = static_cast<jobjectArray>(env->CallObjectMethod(a, r.methodParameters));
        Check([&] { return "looking up " + what(); });
        auto pb = static_cast<jobjectArray>(env->CallObjectMethod(b, r.methodParameters));
        Check([&] { return "looking up " + what(); });
        // Both methods passed the parameter count check above, so `k` is a valid index for both
        // lists. Methods with identical parameters each count as fitting the other, and the one
        // listed first is then taken.
        for (jsize k = 0; k < env->GetArrayLength(pa); ++k) {
            auto ta = static_cast<jclass>(env->GetObjectArrayElement(pa, k));
            auto tb = static_cast<jclass>(env->GetObjectArrayElement(pb, k));
            const bool fits = env->IsAssignableFrom(ta, tb);
            env->DeleteLocalRef(ta);
            env->DeleteLocalRef(tb);
            if (!fits) return false;
        }
        return true;
    };
    jobject chosen = nullptr;
    // A single candidate wins at once. For two strings, f(String, Object) and f(Object, String)
    // both fit but neither fits the other, so nothing is chosen and the call is reported as
    // ambiguous.
    for (jobject candidate : fitting) {
        bool best = true;
        for (jobject other : fitting)
            if (other != candidate && !moreSpecific(candidate, other)) best = false;
        if (best) {
            chosen = candidate;
            break;
        }
    }
    if (chosen == nullptr)
        throw AndroidException("ambiguous " + what() + ": " + std::to_string(fitting.size()) + " methods fit");
    jmethodID id = env->FromReflectedMethod(chosen);
    Check([&] { return "looking up " + what(); });
    return id;
}

// ---- reads and calls ----

AndroidResult JniAndroidBridge::Read(jobject target, jclass cls, bool isStatic, jfieldID field, AndroidResultType type,
                                     const std::string& doing) {
    // Callers pass a null `target` for a static field and a null `cls` for an instance field;
    // `isStatic` decides which of the two is used.
    AndroidResult result;
    switch (type) {
    case AndroidResultType::Void: break;
    case AndroidResultType::Boolean:
        result = static_cast<bool>(isStatic ? env->GetStaticBooleanField(cls, field) : env->GetBooleanField(target, field));
        break;
    case AndroidResultType::Int:
        result = static_cast<std::int32_t>(isStatic ? env->GetStaticIntField(cls, field) : env->GetIntField(target, field));
        break;
    case AndroidResultType::Long:
        result = static_cast<std::int64_t>(isStatic ? env->GetStaticLongField(cls, field) : env->GetLongField(target, field));
        break;
    case AndroidResultType::Object: {
        jobject value = isStatic ? env->GetStaticObjectField(cls, field) : env->GetObjectField(target, field);
        // Checked before Keep, which makes JNI calls of its own. Keep then takes its global
        // reference while the caller's frame still holds the local one.
        Check([&] { return doing; });
        result = Keep(value);
        break;
    }
    }
    Check([&] { return doing; });
    return result;
}

// Converts the arguments to JNI values, makes the call and converts the result. The method must
// have been resolved for these same argument types, since JNI does not check them.
AndroidResult JniAndroidBridge::Invoke(jobject target, jclass cls, bool isStatic, jmethodID method,
                                       AndroidResultType type, const AndroidArgs& args, const std::string& doing) {
    // A string or array argument takes one local reference each; the extra eight leave room for
    // the result and the helpers.
    if (env->EnsureLocalCapacity(static_cast<jint>(args.size()) + 8) != 0) {
        env->ExceptionClear();
        throw AndroidException("java.lang.OutOfMemoryError: no room for local references");
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        jvalue& v = values[i];
        // JNI reads each value from the union member its parameter type calls for. This is why
        // Accepts is exact: an int stored in `i` for a long parameter would be read back through
        // `j`.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>) v.z = value ? JNI_TRUE : JNI_FALSE;
                else if constexpr (std::is_same_v<T, std::int32_t>) v.i = value;
                else if constexpr (std::is_same_v<T, std::int64_t>) v.j = value;
                else if constexpr (std::is_same_v<T, float>) v.f = value;
                else if constexpr (std::is_same_v<T, double>) v.d = value;
                else if constexpr (std::is_same_v<T, std::string>) v.l = env->NewStringUTF(value.c_str());
                else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
                    jlongArray array = env->NewLongArray(static_cast<jsize>(value.size()));
                    // When the array cannot be made, an exception is pending and no elements may
                    // be copied. The check after this argument then throws.
                    if (array != nullptr)
                        env->SetLongArrayRegion(array, 0, static_cast<jsize>(value.size()),
                                                reinterpret_cast<const jlong*>(value.data()));
                    v.l = array;
                } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                    jintArray array = env->NewIntArray(static_cast<jsize>(value.size()));
                    if (array != nullptr)
                        env->SetIntArrayRegion(array, 0, static_cast<jsize>(value.size()),
                                               reinterpret_cast<const jint*>(value.data()));
                    v.l = array;
                } else {
                    // The global reference is passed as it is and still belongs to the handle; the
                    // call does not use it up.
                    v.l = value.IsNull() ? nullptr : objects.at(value.id).ref;
                }
            },
            args[i]);
        // Checked after each argument, because converting the next one may need JNI calls that are
        // not allowed with an exception pending.
        Check([&] { return doing; });
    }
    // The array copies above reinterpret the vectors' memory as Java integers, which needs equal
    // sizes.
    static_assert(sizeof(jlong) == sizeof(std::int64_t) && sizeof(jint) == sizeof(std::int32_t));
    const jvalue* a = values.data();
    AndroidResult result;
    switch (type) {
    case AndroidResultType::Void:
        // The instance form dispatches virtually, so an override in the object's own class is the
        // one that runs.
        if (isStatic) env->CallStaticVoidMethodA(cls, method, a);
        else env->CallVoidMethodA(target, method, a);
        break;
    case AndroidResultType::Boolean:
        result = static_cast<bool>(isStatic ? env->CallStaticBooleanMethodA(cls, method, a)
                                            : env->CallBooleanMethodA(target, method, a));
        break;
    case AndroidResultType::Int:
        result = static_cast<std::int32_t>(isStatic ? env->CallStaticIntMethodA(cls, method, a)
                                                    : env->CallIntMethodA(target, method, a));
        break;
    case AndroidResultType::Long:
        result = static_cast<std::int64_t>(isStatic ? env->CallStaticLongMethodA(cls, method, a)
                                                    : env->CallLongMethodA(target, method, a));
        break;
    case AndroidResultType::Object: {
        jobject value = isStatic ? env->CallStaticObjectMethodA(cls, method, a) : env->CallObjectMethodA(target, method, a);
        // If the Java method threw, `value` means nothing, so this check must come before Keep
        // looks at it.
        Check([&] { return doing; });
        result = Keep(value);
        break;
    }
    }
    Check([&] { return doing; });
    return result;
}

AndroidResult JniAndroidBridge::GetStaticField(AndroidClass cls, std::string_view name, AndroidResultType type) {
    const size_t index = Handle(cls, name);
    // Opened after the handle check and before the lookup. It holds the local references of the
    // read, while an object result survives behind its own global reference.
    LocalFrame frame(env, 8);
    jfieldID field = ResolveField(index, true, name, type);
    return Read(nullptr, classes[index].ref, true, field, type, "reading " + classes[index].name + "." + std::string(name));
}

AndroidResult JniAndroidBridge::GetField(AndroidObject object, std::string_view name, AndroidResultType type) {
    const ObjectEntry& entry = Object(object, name);
    LocalFrame frame(env, 8);
    // Resolved against the object's runtime class, so a public field of a subclass is found even
    // if the object came from a method declared to return the base class.
    jfieldID field = ResolveField(entry.cls, false, name, type);
    return Read(entry.ref, nullptr, false, field, type, "reading " + classes[entry.cls].name + "." + std::string(name));
}

AndroidResult JniAndroidBridge::CallStaticMethod(AndroidClass cls, std::string_view name, AndroidResultType returnType,
                                                 const AndroidArgs& args) {
    const size_t index = Handle(cls, name);
    LocalFrame frame(env, 16);
    // Resolution comes first, so a call that no method fits fails before any argument is converted
    // to a Java object.
    jmethodID method = ResolveMethod(index, true, name, returnType, args);
    return Invoke(nullptr, classes[index].ref, true, method, returnType, args,
                  "calling " + classes[index].name + "." + std::string(name));
}

AndroidResult JniAndroidBridge::CallMethod(AndroidObject object, std::string_view name, AndroidResultType returnType,
                                           const AndroidArgs& args) {
    const ObjectEntry& entry = Object(object, name);
    LocalFrame frame(env, 16);
    // A method of the concrete class can be called even when the object was obtained through an
    // interface, because the lookup uses the class Keep recorded.
    jmethodID method = ResolveMethod(entry.cls, false, name, returnType, args);
    return Invoke(entry.ref, nullptr, false, method, returnType, args,
                  "calling " + classes[entry.cls].name + "." + std::string(name));
}

} // namespace android
