// Where the replays run. The engine is the process's own, so a process replays one record at a
// time: the service spreads them over worker processes (the service's own program, started with
// --replay-worker), each replaying what it reads on its standard input, one JSON line at a time.
// A record that brought a worker down costs only that worker: it is started again and the score
// refused. With no workers, the service replays in its own process, one at a time.
#pragma once
#include <sys/types.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/record/replay.h"
#include "server/requests.h"

namespace online {

class Replayers {
public:
    /// `workers` processes of `program` (0: in this process), replaying within `limits`.
    Replayers(int workers, std::string program, ReplayLimits limits);
    ~Replayers();
    Replayers(const Replayers&) = delete;
    Replayers& operator=(const Replayers&) = delete;

    /// Why the submission's record does not prove its score (nullopt: it does).
    std::optional<std::string> Refuse(const ScoreSubmission& submission);

    struct Worker {
        pid_t pid = -1;
        int input = -1;        // its standard input
        FILE* output = nullptr;  // its standard output
    };

private:
    Worker Spawn() const;
    static void End(Worker& worker);

    const std::string program;
    const ReplayLimits limits;
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<Worker> idle;
    bool inProcess;
};

/// `sneakypuff-server --replay-worker`: replays each line of standard input (a POST /v1/scores
/// body on one line) and answers {"refusal": null or "…"} on a line of its own, until the input ends.
int RunReplayWorker();

} // namespace online
