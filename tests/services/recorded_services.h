// For tests: the recording platform clients installed, and the "service" lines they write
// captured, for as long as the object lives. Make it after the engine it stamps lines with.
#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "platform/record/recording_services.h"
#include "platform/record/trace.h"

class RecordedServices {
public:
    explicit RecordedServices(const engine::Engine& engine) : writer(out, engine), scope(writer) {}

    // The recorded calls in order, each as its JSON object: {"op":"share","text":"…"}.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::istringstream lines(out.str());
        const std::string marker = "\"service\":";
        for (std::string line; std::getline(lines, line);) {
            size_t at = line.find(marker);
            if (at == std::string::npos) continue;
            // The service object runs to the line's closing brace.
            calls.push_back(line.substr(at + marker.size(), line.size() - 1 - (at + marker.size())));
        }
        return calls;
    }
    // The recording advertising client, to script its answers.
    RecordingAdvertising& advertising() { return services.advertising; }

    // How many calls of one operation were recorded.
    int Count(std::string_view op) const {
        const std::string needle = "{\"op\":\"" + std::string(op) + "\"";
        int n = 0;
        for (const std::string& call : Calls())
            if (call.rfind(needle, 0) == 0) ++n;
        return n;
    }

private:
    std::ostringstream out;
    TraceWriter writer;
    ServiceTraceScope scope;
    RecordingServices services;
};
