// `sneakypuff-server`: the game's leaderboard service. Parses its command line, opens the store
// and serves until SIGINT or SIGTERM.
#include <CLI/CLI.hpp>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/replayers.h"
#include "server/service.h"
#include "server/store.h"

namespace {

constexpr const char* kPrefix = "sneakypuff-server: ";

// The SQLite file in the per-user data folder (XDG), or empty when there is none.
std::string DefaultDatabase() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Stays empty until one of the two branches fills it, and an empty folder becomes an empty
    // result, which main turns into a usage error.
    std::string folder;
    // A relative XDG_DATA_HOME is ignored as if unset: with XDG_DATA_HOME=data and HOME=/home/u
    // the result is sqlite:/home/u/.local/share/sneakypuff/online.db.
    if (data && *data == '/')
        folder = data;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.local/share";
    return folder.empty() ? "" : "sqlite:" + folder + "/sneakypuff/online.db";
}

// Returns the exit status so that main can print and leave in one statement. Status 2 means the
// command line must change; failures to open the store or to bind return 1 instead.
int Usage(const std::string& message) {
    std::cerr << kPrefix << message << " (see --help)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Tested before the parser exists, because the parser has no such option and would refuse it.
    // It counts only as the sole argument.
    if (argc == 2 && std::string(argv[1]) == "--replay-worker") return online::RunReplayWorker();
    online::ServiceOptions options;
    // hardware_concurrency() may return 0 when the count is unknown, so the lower bound matters: 0
    // gives 1, 6 gives 3, 32 gives 8. Set before parsing, so --replayers overrides it, and only
    // that option can make it 0.
    options.replayWorkers = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
    std::string database;
    int connections = 8;
    bool quiet = false;
    CLI::App app{"Sneaky Puff's leaderboard service: players, scores proven by replaying their plays, one board per level"};
    app.add_option("--port", options.port, "TCP port (default 8090)")->check(CLI::Range(1, 65535));
    app.add_option("--bind", options.bind, "Address to listen on (default 127.0.0.1; put TLS in front of anything else)");
    app.add_option("--database", database,
                   "sqlite:PATH, postgresql://USER@HOST/DB or a libpq key=value string "
                   "(default: sqlite:$XDG_DATA_HOME/sneakypuff/online.db)");
    app.add_option("--allow-origin", options.allowOrigins, "A page's origin that may call from a browser (repeatable)");
    app.add_option("--threads", options.threads, "Requests served at once (default 32)")->check(CLI::Range(1, 256));
    app.add_option("--replayers", options.replayWorkers,
                   "Processes that replay plays at once (default: half the cores, up to 8; 0: the service's own, "
                   "one at a time)")
        ->check(CLI::Range(0, 64));
    app.add_option("--connections", connections, "Database connections (default 8)")->check(CLI::Range(1, 256));
    app.add_flag("--behind-proxy", options.behindProxy,
                 "Take the client's address from the proxy's X-Forwarded-For (only behind a proxy that sets it)");
    app.add_option("--address-rate", options.addressRate, "Requests a second per address, 0 for no limit (default 20)")
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--address-burst", options.addressBurst, "Requests at once per address (default 200)")
        ->check(CLI::Range(1.0, 1e9));
    app.add_option("--score-rate", options.scoreRate, "Scores a second per player, 0 for no limit (default 1)")
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--score-burst", options.scoreBurst, "Scores at once per player (default 30)")->check(CLI::Range(1.0, 1e9));
    app.add_option("--player-rate", options.playerRate, "New players a second per address, 0 for no limit (default 0.05)")
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--player-burst", options.playerBurst, "New players at once per address (default 20)")
        ->check(CLI::Range(1.0, 1e9));
    app.add_flag("--quiet", quiet, "No line per request");
    try {
        // CallForHelp derives from ParseError, so its handler has to come first; the other way
        // round, --help would end as a usage error with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    options.logRequests = !quiet;
    // The workers run this very program.
    std::error_code noLink;
    // The link gives the program's full path whatever the working directory or PATH. With the
    // error code passed, a failed read yields an empty path instead of throwing, and argv[0] takes
    // over.
    options.program = std::filesystem::read_symlink("/proc/self/exe", noLink).string();
    if (options.program.empty()) options.program = argv[0];
    if (database.empty()) database = DefaultDatabase();
    if (database.empty()) return Usage("no per-user data folder (HOME and XDG_DATA_HOME are unset): give --database");

    // SIGINT and SIGTERM end the service from a thread of its own, not inside a signal handler.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    // A new thread inherits its creator's signal mask, so this has to precede the store, the
    // service and the waiting thread. A thread left with these signals unblocked could receive
    // one, and the default action would end the whole process before sigwait saw it.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    // Writing to a connection the other end has closed then fails with EPIPE instead of killing
    // the process.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<online::Store> store;
    try {
        // invalid_argument is caught ahead of the general exception, so a malformed --database
        // counts as a usage error (2) and a store that cannot be opened as a failure (1).
        store = online::OpenStore(database, connections);
    } catch (const std::invalid_argument& e) {
        return Usage(std::string("--database: ") + e.what());
    } catch (const std::exception& e) {
        std::cerr << kPrefix << "cannot open " << online::RedactedDatabase(database) << ": " << e.what() << '\n';
        return 1;
    }
    online::Service service(options, std::move(store));
    std::string error;
    // Done before the waiting thread starts, so a failed bind returns while no other thread here
    // refers to the service.
    if (!service.Bind(error)) {
        std::cerr << kPrefix << error << '\n';
        return 1;
    }
    // The signal set is copied and the service is held by reference. The thread takes one signal
    // and ends; a second one stays blocked and pending, so it does not cut the shutdown short.
    std::thread([&service, stopping] {
        int signal = 0;
        sigwait(&stopping, &signal);
        service.Stop();
    }).detach();
    std::cerr << kPrefix << "listening on http://" << options.bind << ':' << service.Port() << " with "
              << online::RedactedDatabase(database) << std::endl;
    service.Serve();
    std::cerr << kPrefix << "stopped" << std::endl;
    return 0;
}
