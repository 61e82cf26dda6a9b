// Fuzzes simulate's command line: the input, split at NUL bytes, is the argument list after
// "sneakypuff". Parsing ends in options that make sense, help, or a usage error with status 2
// and a message, never a crash or another exception.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/record/simulate_command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"sneakypuff"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty() && args.size() < 64) args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    CLI::App app{"Sneaky Puff"};
    app.require_subcommand(0, 1);
    SimulateCommandLine line;
    CLI::App* simulate = app.add_subcommand("simulate", "Run a scene headless");
    line.AddTo(*simulate);
    std::ostringstream out, err;
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        if (code != 0 && err.str().empty()) std::abort();  // a usage error says what is wrong
        return 0;
    }
    if (!simulate->parsed()) return 0;
    if (std::optional<int> status = line.Finish(err)) {
        if (*status != 2 || err.str().empty()) std::abort();
        return 0;
    }
    for (const auto& [key, value] : line.options.prefs)
        if (key.empty() || key.find('=') != std::string::npos) std::abort();
    if (line.monkeyEvents && (*line.monkeyEvents < 0 || !line.scriptPath.empty() || line.options.duration)) std::abort();
    return 0;
}
