// sneakypuff-server as a child process of a test, on a free 127.0.0.1 port.
#pragma once
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// A port no one listens on now (the kernel's choice for port 0).
inline int FreePort() {
    // The address starts zeroed, so sin_port is 0 at the bind; getsockname then overwrites it with
    // the chosen port, in network byte order.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    // Closed before the caller starts its server, as a socket still bound here would keep the
    // child from binding the same port.
    close(s);
    return ntohs(a.sin_port);
}

// The constructor forks and returns at once, so call Ready before sending requests.
class ChildService {
public:
    ChildService(int port, std::vector<std::string> arguments) : port(port) {
        // The binary leads as argv[0] and the caller's options come last: {"--replayers", "1"}
        // becomes binary, --port, N, --quiet, --replayers, 1.
        arguments.insert(arguments.begin(), {SP_SERVER_BINARY, "--port", std::to_string(port), "--quiet"});
        pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails; _exit skips the exit handlers and stdio buffers
            // copied from the test process.
            _exit(127);
        }
    }
    ~ChildService() { Kill(SIGTERM); }
    // True once it answers /healthz (within ten seconds).
    bool Ready() const {
        httplib::Client client("127.0.0.1", port);
        // A refused connection gives an empty result and counts as not ready yet.
        for (int i = 0; i < 1000; ++i) {
            if (auto r = client.Get("/healthz"); r && r->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Its child processes (its replay workers).
    std::vector<pid_t> Children() const {
        std::vector<pid_t> children;
        std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
        for (pid_t child; list >> child;) children.push_back(child);
        return children;
    }
    void Kill(int signal) {
        // A failed fork leaves -1 here, and kill(-1) would signal every process within reach. It
        // also makes the destructor harmless after an explicit Kill.
        if (pid <= 0) return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    const int port;

private:
    pid_t pid = -1;
};
