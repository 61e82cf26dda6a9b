/*
 * Keeps one process-wide list of borrowed sinks and hands each log line to them in the order they
 * were attached.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::vector<LogSink*>& Sinks() {
    // Built on first use, so a sink attached during static initialisation finds a ready list.
    static std::vector<LogSink*> sinks;
    return sinks;
}
} // namespace

void Log::Info(std::string_view line) { Write(Severity::Info, line); }
void Log::Error(std::string_view line) { Write(Severity::Error, line); }

void Log::Write(Severity severity, std::string_view line) {
    // Copy: a sink may detach itself (or another) while being written to.
    auto sinks = Sinks();
    // A sink detached during this loop still gets the current line; one attached starts with the
    // next.
    for (LogSink* sink : sinks) sink->Write(severity, line);
}

void Log::Attach(LogSink* sink) {
    auto& sinks = Sinks();
    // A repeated attach is ignored, so no line arrives twice and one Detach is enough.
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void Log::Detach(LogSink* sink) {
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void StderrLogSink::Write(Severity severity, std::string_view line) {
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", severity == Severity::Info ? "info" : "error",
                 static_cast<int>(line.size()), line.data());
}

CaptureLogSink::CaptureLogSink() { Log::Attach(this); }
CaptureLogSink::~CaptureLogSink() { Log::Detach(this); }

void CaptureLogSink::Write(Severity severity, std::string_view line) {
    lines.push_back({severity, std::string(line)});
}

bool CaptureLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

// Matches whole lines only: "load" does not count "load failed".
int CaptureLogSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const Line& l) { return l.text == text; }));
}

} // namespace engine
