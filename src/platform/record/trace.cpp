// Trace lines: the stamp every line starts with, and the four kinds of line (log, scene,
// state, service).
#include "platform/record/trace.h"

#include "core/scriptable.h"
#include "engine/settings_store.h"

namespace {
// Null while no scope lives; EmitServiceLine then drops its line.
TraceWriter* serviceTrace = nullptr;
} // namespace

// The other writers all come through here. The object is built in memory first, so if `fields`
// itself causes a log line, that line comes out complete ahead of this one. `fields` must close
// what it opens; an empty one leaves just the stamp.
void TraceWriter::Line(const Fields& fields) {
    JsonWriter w;
    w.BeginObject();
    w.Key("t").Fixed(engine->unscaledTime, 3);
    w.Field("frame", engine->frameCount);
    if (fields) fields(w);
    w.EndObject();
    *out << w.str() << '\n';
    out->flush();
}

void TraceWriter::Log(engine::Severity severity, std::string_view text) {
    Line([&](JsonWriter& w) {
        // Any severity other than Info is written as error.
        w.Field("log", text).Field("severity", severity == engine::Severity::Info ? "info" : "error");
    });
}

void TraceWriter::Scene(const engine::Scene& scene) {
    Line([&](JsonWriter& w) { w.Field("scene", scene.name).Field("index", static_cast<int32_t>(scene.buildIndex)); });
}

void TraceWriter::State() {
    Line([&](JsonWriter& w) {
        w.Key("state").BeginObject();
        if (const engine::Scene* scene = engine->ActiveScene())
            w.Field("scene", scene->name);
        else
            w.Key("scene").Null();
        w.Field("timeScale", engine->timeScale);
        w.Key("scaledTime").Fixed(engine->scaledTime, 3);
        w.Key("prefs").BeginObject();
        // Without a store the key still appears, as an empty object.
        if (engine->settings)
            for (const auto& [key, value] : engine->settings->All()) w.Field(key, static_cast<int32_t>(value));
        w.EndObject();
        // Writes into the still open state object, so its keys must differ from those above.
        if (const Inspectable* inspectable = FindInspectable()) inspectable->WriteState(w);
        w.EndObject();
    });
}

void TraceWriter::Service(std::string_view op, const Fields& fields) {
    Line([&](JsonWriter& w) {
        w.Key("service").BeginObject();
        w.Field("op", op);
        if (fields) fields(w);
        w.EndObject();
    });
}

TraceLogSink::TraceLogSink(TraceWriter& writer) : writer(&writer) { engine::Log::Attach(this); }
TraceLogSink::~TraceLogSink() { engine::Log::Detach(this); }
void TraceLogSink::Write(engine::Severity severity, std::string_view line) { writer->Log(severity, line); }

// Remembers the writer it replaces, so scopes can nest: the inner one takes the service lines
// until it ends. They must end in reverse order, or a writer already gone could be put back.
ServiceTraceScope::ServiceTraceScope(TraceWriter& writer) : previous(serviceTrace) { serviceTrace = &writer; }
ServiceTraceScope::~ServiceTraceScope() { serviceTrace = previous; }

void EmitServiceLine(std::string_view op, const TraceWriter::Fields& fields) {
    if (serviceTrace) serviceTrace->Service(op, fields);
}

bool ServiceTraceActive() { return serviceTrace != nullptr; }
