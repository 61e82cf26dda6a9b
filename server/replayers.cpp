/*
 * Checks submitted scores by replaying their records, either in this process under a lock or in
 * child processes reached over a pair of pipes. Refuse borrows an idle worker, writes one JSON
 * line to it, reads one line back and returns the worker to the pool. RunReplayWorker is the other
 * end of those pipes, and its input is read by the same ReadScoreRequest that reads the API's
 * bodies. A worker's silence counts as its death, so each request must get exactly one answer
 * line.
 */
#include "server/replayers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <iostream>
#include <stdexcept>

extern char** environ;

namespace online {

namespace {

using nlohmann::json;

// Shared by the whole process rather than held by each Replayers, because two of them would still
// replay on the same engine.
std::mutex inProcessReplay;

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string RequestLine(const ScoreSubmission& s) {
    // The record's JSON is parsed so that it nests as an object, not as a quoted string. dump()
    // without indentation escapes line breaks inside strings, so the request stays on one line.
    return json{{"level", s.record.level}, {"score", s.score}, {"record", json::parse(PlayRecordJson(s.record))}}.dump() +
           "\n";
}

// The worker's answer: a refusal or none; nullopt when it gave none (it stopped).
std::optional<std::optional<std::string>> Ask(const Replayers::Worker& w, const ScoreSubmission& s) {
    if (!WriteAll(w.input, RequestLine(s))) return std::nullopt;
    char* line = nullptr;
    size_t size = 0;
    std::optional<std::optional<std::string>> result;
    if (getline(&line, &size, w.output) > 0) {
        json answer = json::parse(line, nullptr, false);
        if (answer.is_object() && answer.contains("refusal"))
            result.emplace(answer["refusal"].is_string() ? std::optional(answer["refusal"].get<std::string>())
                                                         : std::optional<std::string>());
    }
    free(line);
    return result;
}

} // namespace

Replayers::Replayers(int workers, std::string program, ReplayLimits limits)
    : program(std::move(program)), limits(limits), inProcess(workers <= 0) {
    for (int i = 0; i < workers; ++i) idle.push_back(Spawn());
}

// Only idle workers are ended here, so no call of Refuse may still be running.
Replayers::~Replayers() {
    for (Worker& w : idle) End(w);
}

Replayers::Worker Replayers::Spawn() const {
    int toWorker[2], fromWorker[2];
    if (pipe2(toWorker, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for a replay worker");
    if (pipe2(fromWorker, O_CLOEXEC) != 0) {
        close(toWorker[0]);
        close(toWorker[1]);
        throw std::runtime_error("no pipe for a replay worker");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_CLOEXEC keeps the pipe ends out of other workers; an inherited copy of a write end would
    // keep this worker's input from ending. The copies made by dup2 on 0 and 1 do not carry the
    // flag and survive the exec.
    posix_spawn_file_actions_adddup2(&actions, toWorker[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromWorker[1], 1);
    std::string name = program, flag = "--replay-worker";
    char* argv[] = {name.data(), flag.data(), nullptr};
    Worker w;
    const int failed = posix_spawn(&w.pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toWorker[0]);
    close(fromWorker[1]);
    if (failed != 0) {
        close(toWorker[1]);
        close(fromWorker[0]);
        throw std::runtime_error("cannot start a replay worker (" + program + ")");
    }
    w.input = toWorker[1];
    w.output = fdopen(fromWorker[0], "r");
    return w;
}

// The input is closed before the wait, since the worker leaves its loop only when its input ends;
// waiting first would block for good.
void Replayers::End(Worker& w) {
    if (w.input >= 0) close(w.input);  // its input ends: it leaves its loop
    if (w.output) fclose(w.output);
    if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    w = Worker{};
}

std::optional<std::string> Replayers::Refuse(const ScoreSubmission& s) {
    if (inProcess) {
        std::lock_guard lock(inProcessReplay);
        return RefuseScore(s.record, s.record.level, s.score, limits);
    }
    Worker w;
    {
        std::unique_lock lock(mutex);
        returned.wait(lock, [this] { return !idle.empty(); });
        // From here until it is put back the worker belongs to this caller alone, so the replay
        // runs without the lock and other callers can use the other workers.
        w = idle.back();
        idle.pop_back();
    }
    // A worker that stopped (killed from outside, or by the record) is replaced and the record
    // tried once more on the fresh one; a record that brings that one down too is refused.
    std::optional<std::string> refusal;
    for (int attempt = 0;; ++attempt) {
        std::optional<std::optional<std::string>> answer = Ask(w, s);
        if (answer) {
            refusal = *answer;
            break;
        }
        std::cerr << "sneakypuff-server: a replay worker stopped; starting another" << std::endl;
        // Silence does not prove that the process has gone; the kill makes sure that the wait in
        // End returns.
        kill(w.pid, SIGKILL);
        End(w);
        // Replaced before the attempt is counted, so even a refused record leaves a fresh worker
        // to return to the pool.
        w = Spawn();
        if (attempt == 1) {
            refusal = "the record's replay failed";
            break;
        }
    }
    {
        std::lock_guard lock(mutex);
        idle.push_back(w);
    }
    returned.notify_one();
    return refusal;
}

int RunReplayWorker() {
    signal(SIGINT, SIG_IGN);  // a ^C to the service is the service's to handle; input's end ends the worker
    // The answers have the standard output to themselves: whatever else writes there goes to
    // the standard error.
    FILE* answers = fdopen(dup(1), "w");
    if (!answers) return 1;
    dup2(2, 1);
    std::string line;
    while (std::getline(std::cin, line)) {
        auto read = ReadScoreRequest(line);
        json answer;
        if (auto* bad = std::get_if<BadRequest>(&read)) {
            // An unreadable line is answered as a refusal, which keeps one answer to each request.
            answer = {{"refusal", bad->reason}};
        } else {
            const ScoreSubmission& s = std::get<ScoreSubmission>(read);
            std::optional<std::string> refusal = RefuseScore(s.record, s.record.level, s.score);
            answer = {{"refusal", refusal ? json(*refusal) : json(nullptr)}};
        }
        const std::string text = answer.dump() + "\n";
        // A stream on a pipe is buffered in full: without the flush the service would wait for an
        // answer that never left this process.
        if (fputs(text.c_str(), answers) < 0 || fflush(answers) != 0) return 1;
    }
    fclose(answers);
    return 0;
}

} // namespace online
