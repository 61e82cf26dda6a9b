// The trace `sneakypuff simulate` writes: one JSON object per line, each stamped with the
// unscaled time ("t", three decimals) and the frame number, flushed as soon as it is written
// so a program reading the other end of a pipe sees it at once.
#pragma once
#include <functional>
#include <ostream>
#include <string_view>

#include "core/json_writer.h"
#include "engine/engine.h"
#include "engine/log.h"

// Writes trace lines for one engine to one stream. Borrowed by the log sink and the service
// hook below; whoever creates it outlives both.
class TraceWriter {
public:
    using Fields = std::function<void(JsonWriter&)>;

    TraceWriter(std::ostream& out, const engine::Engine& engine) : out(&out), engine(&engine) {}

    /// {"t":…,"frame":…,"log":text,"severity":"info"|"error"}
    void Log(engine::Severity severity, std::string_view text);
    /// {"t":…,"frame":…,"scene":name,"index":buildIndex}
    void Scene(const engine::Scene& scene);
    /// {"t":…,"frame":…,"state":{"scene","timeScale","scaledTime","prefs", then the keys of the
    /// scene's controller or menu}}
    void State();
    /// {"t":…,"frame":…,"service":{"op":op, …fields}}
    void Service(std::string_view op, const Fields& fields);
    /// {"t":…,"frame":…, …fields}: the stamp, then whatever the caller writes.
    void Line(const Fields& fields);

private:
    std::ostream* out;
    const engine::Engine* engine;
};

// Turns every line of the engine's log into a trace line while it lives.
class TraceLogSink final : public engine::LogSink {
public:
    explicit TraceLogSink(TraceWriter& writer);
    ~TraceLogSink() override;
    TraceLogSink(const TraceLogSink&) = delete;
    TraceLogSink& operator=(const TraceLogSink&) = delete;
    void Write(engine::Severity severity, std::string_view line) override;

private:
    TraceWriter* writer;
};

// Makes a writer the process's trace for calls to platform services while it lives.
class ServiceTraceScope {
public:
    explicit ServiceTraceScope(TraceWriter& writer);
    ~ServiceTraceScope();
    ServiceTraceScope(const ServiceTraceScope&) = delete;
    ServiceTraceScope& operator=(const ServiceTraceScope&) = delete;

private:
    TraceWriter* previous;
};

/// For the recording service clients: writes {"t","frame","service":{"op":op, …fields}} to the
/// trace being recorded, e.g. EmitServiceLine("reportScore", [&](JsonWriter& w) {
/// w.Field("leaderboard", id).Field("score", score); }). Does nothing when no trace is recording.
void EmitServiceLine(std::string_view op, const TraceWriter::Fields& fields = {});
/// True while a trace is recording service calls.
bool ServiceTraceActive();
