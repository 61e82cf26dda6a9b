// The test program's Java VM, started before the first test.
#pragma once
#include <jni.h>

/// The environment of the thread the tests run on.
JNIEnv* Jni();
