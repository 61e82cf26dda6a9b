// The leaderboard service over HTTP/1.1 and JSON: players, scores proven by replay, the boards.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/record/replay.h"
#include "server/rate_limit.h"
#include "server/replayers.h"
#include "server/store.h"

namespace httplib {
class Server;
}

namespace online {

struct ServiceOptions {
    std::string bind = "127.0.0.1";
    int port = 8090;                        // 0: any free port (tests)
    std::vector<std::string> allowOrigins;  // the pages that may call from a browser
    int threads = 32;
    bool behindProxy = false;               // take the client's address from X-Forwarded-For
    size_t mostBodyBytes = 256 * 1024;
    // Requests per address, a second and at once; new players per address; scores per player.
    double addressRate = 20, addressBurst = 200;
    double playerRate = 0.05, playerBurst = 20;
    double scoreRate = 1, scoreBurst = 30;
    ReplayLimits replay;                    // in this process; workers keep the defaults
    int replayWorkers = 0;                  // processes replaying at once (0: this one, one at a time)
    std::string program;                    // the service's own program, which the workers run
    bool logRequests = true;
};

class Service {
public:
    Service(ServiceOptions options, std::unique_ptr<Store> store);
    ~Service();

    /// Binds the address and port; false (with `error`) when it cannot.
    bool Bind(std::string& error);
    int Port() const { return boundPort; }
    /// Serves until Stop, on the calling thread.
    void Serve();
    /// Serves on a thread of its own (tests).
    void Start();
    void Stop();

private:
    void Routes();

    ServiceOptions options;
    std::unique_ptr<Store> store;
    std::unique_ptr<httplib::Server> http;
    std::thread serving;
    int boundPort = 0;
    RateLimiter perAddress, newPlayers, perPlayer;
    Replayers replayers;
};

} // namespace online
