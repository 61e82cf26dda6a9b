// Starts one Java VM (a process can hold only one) with the Android stand-ins on its class
// path, then runs the tests on the thread that created it. The VM runs on a thread of our
// own, as the java launcher does: HotSpot does not support the process's first thread.
#include <gtest/gtest.h>
#include <jni.h>
#include <pthread.h>

#include <cstdio>
#include <string>

#include "jvm.h"

namespace {

JNIEnv* environment = nullptr;

struct Run {
    int argc;
    char** argv;
    int status = 1;
};

void* RunTests(void* data) {
    Run& run = *static_cast<Run*>(data);
    std::string classPath = std::string("-Djava.class.path=") + SP_JNI_CLASSES;
    // -Xcheck:jni makes the VM check every JNI call: a call made with an exception pending, an
    // exception left unchecked, a frame holding more local references than it planned. Its
    // warnings fail the test (see the test's CMake file).
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},  // leave SIGINT, SIGTERM and SIGQUIT to the test runner
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
        std::fprintf(stderr, "could not start a Java VM\n");
        return nullptr;
    }
    environment = static_cast<JNIEnv*>(env);
    ::testing::InitGoogleTest(&run.argc, run.argv);
    run.status = RUN_ALL_TESTS();
    // Not DestroyJavaVM: it waits for the VM's own threads and gains nothing at exit.
    return nullptr;
}

} // namespace

JNIEnv* Jni() { return environment; }

int main(int argc, char** argv) {
    Run run{argc, argv};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 8u << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, RunTests, &run) != 0) return 1;
    pthread_join(thread, nullptr);
    return run.status;
}
