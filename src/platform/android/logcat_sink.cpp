// Log lines to Android's log. Built for Android only.
#include "platform/android/logcat_sink.h"

#include <android/log.h>

#include <string>

namespace android {

void LogcatSink::Write(engine::Severity severity, std::string_view line) {
    const std::string text(line);  // logcat takes a terminated string
    __android_log_write(severity == engine::Severity::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "SneakyPuff",
                        text.c_str());
}

} // namespace android
