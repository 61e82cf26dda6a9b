// The engine's log on Android, where standard error goes nowhere: every line to logcat, under
// the tag "SneakyPuff" (`adb logcat -s SneakyPuff`).
#pragma once
#include "engine/log.h"

namespace android {

class LogcatSink final : public engine::LogSink {
public:
    void Write(engine::Severity severity, std::string_view line) override;
};

} // namespace android
