// The engine's Android bridge over JNI. The game's calls name a method and carry typed
// arguments but no Java signature, so the bridge resolves them the way reflection would: among
// the public methods of that name whose parameters accept the arguments it takes the most
// specific, and remembers the method id for the next call of the same shape.
#pragma once
#include <jni.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/android_bridge.h"

namespace android {

/// Speaks JNI for one thread: the game's main thread, whose environment SDL hands out with
/// SDL_AndroidGetJNIEnv(). Every class and object the game keeps is held as a global reference
/// until it is released (or the bridge ends); local references live only inside one call.
/// A Java exception becomes an AndroidException carrying the exception's text, and is cleared.
class JniAndroidBridge final : public engine::AndroidBridge {
public:
    explicit JniAndroidBridge(JNIEnv* env);
    ~JniAndroidBridge() override;
    JniAndroidBridge(const JniAndroidBridge&) = delete;
    JniAndroidBridge& operator=(const JniAndroidBridge&) = delete;

    bool IsAndroid() const override { return true; }
    engine::AndroidClass FindClass(std::string_view name) override;
    void ReleaseClass(engine::AndroidClass cls) override;
    void ReleaseObject(engine::AndroidObject object) override;
    engine::AndroidResult GetStaticField(engine::AndroidClass cls, std::string_view name,
                                         engine::AndroidResultType type) override;
    engine::AndroidResult GetField(engine::AndroidObject object, std::string_view name,
                                   engine::AndroidResultType type) override;
    engine::AndroidResult CallStaticMethod(engine::AndroidClass cls, std::string_view name,
                                           engine::AndroidResultType returnType,
                                           const engine::AndroidArgs& args) override;
    engine::AndroidResult CallMethod(engine::AndroidObject object, std::string_view name,
                                     engine::AndroidResultType returnType, const engine::AndroidArgs& args) override;

    /// Class handles and objects handed out and not yet released.
    size_t HeldClassCount() const { return handles.size(); }
    size_t HeldObjectCount() const { return objects.size(); }
    /// How many method and field lookups went through reflection (cached ones do not).
    int ReflectiveLookups() const { return lookups; }

private:
    struct ClassEntry {
        jclass ref;
        std::string name;
    };
    struct ObjectEntry {
        jobject ref;
        size_t cls;  // index into classes
    };
    struct Reflection;  // the java.lang.Class and java.lang.reflect members the lookups use

    // Turns a pending Java exception into an AndroidException, after clearing it.
    template <typename Doing>
    void Check(Doing doing);
    [[noreturn]] void ThrowPending(const std::string& doing);
    size_t ClassIndex(jclass cls);
    size_t Handle(engine::AndroidClass cls, std::string_view name) const;
    const ObjectEntry& Object(engine::AndroidObject object, std::string_view name) const;
    engine::AndroidObject Keep(jobject local);
    jfieldID ResolveField(size_t cls, bool isStatic, std::string_view name, engine::AndroidResultType type);
    jmethodID ResolveMethod(size_t cls, bool isStatic, std::string_view name, engine::AndroidResultType type,
                            const engine::AndroidArgs& args);
    jmethodID Reflect(size_t cls, bool isStatic, std::string_view name, engine::AndroidResultType type,
                      const engine::AndroidArgs& args);
    bool Accepts(jclass parameter, const engine::AndroidArg& arg);
    bool Returns(jclass returnType, engine::AndroidResultType type);
    std::string Describe(std::string_view name, engine::AndroidResultType type, const engine::AndroidArgs& args) const;
    engine::AndroidResult Read(jobject target, jclass cls, bool isStatic, jfieldID field,
                               engine::AndroidResultType type, const std::string& doing);
    engine::AndroidResult Invoke(jobject target, jclass cls, bool isStatic, jmethodID method,
                                 engine::AndroidResultType type, const engine::AndroidArgs& args,
                                 const std::string& doing);

    JNIEnv* env;
    Reflection* reflection = nullptr;
    std::vector<ClassEntry> classes;                           // each distinct class once
    std::unordered_map<std::string, size_t> classByName;
    std::unordered_map<std::uint64_t, size_t> handles;         // class handle -> class
    std::unordered_map<std::uint64_t, ObjectEntry> objects;    // object handle -> object
    std::unordered_map<std::string, jmethodID> methods;        // call shape -> method
    std::unordered_map<std::string, jfieldID> fields;          // field shape -> field
    std::uint64_t nextId = 1;
    int lookups = 0;
};

} // namespace android
