// The engine's log: info and error lines, fanned out to sinks.
// The app writes to stderr, tests capture, and `simulate` turns every line into a trace record.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Severity { Info, Error };

// Receives every line written to the log while it is attached.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(Severity severity, std::string_view line) = 0;
};

// Process-wide log. Sinks are borrowed: whoever attaches one detaches it before it dies.
class Log {
public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void Write(Severity severity, std::string_view line);
    static void Attach(LogSink* sink);
    static void Detach(LogSink* sink);
};

// Writes "[info] ..." / "[error] ..." lines to standard error.
class StderrLogSink final : public LogSink {
public:
    void Write(Severity severity, std::string_view line) override;
};

// Keeps every line, for tests. Attaches itself for its lifetime.
class CaptureLogSink final : public LogSink {
public:
    struct Line { Severity severity; std::string text; };
    CaptureLogSink();
    ~CaptureLogSink() override;
    CaptureLogSink(const CaptureLogSink&) = delete;
    CaptureLogSink& operator=(const CaptureLogSink&) = delete;
    void Write(Severity severity, std::string_view line) override;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    std::vector<Line> lines;
};

} // namespace engine
