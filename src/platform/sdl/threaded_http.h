// The window's way to the leaderboard service: plain HTTP/1.1 (cpp-httplib, in a module loaded by
// the worker, http_exchange.h) on a worker thread of its own, one request at a time, its answers
// handed over on the main thread by Poll (the window's loop calls it every frame). HTTPS belongs
// to a reverse proxy in front of the service.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/online/online_profile.h"

namespace sdl {

class ThreadedHttp final : public online::HttpTransport {
public:
    // Why an address cannot be used ("http://HOST:PORT" only), or nullopt.
    static std::optional<std::string> AddressProblem(const std::string& address);

    // `module`: the HTTP module's file (empty: the one beside the program).
    explicit ThreadedHttp(std::string address, std::string module = "");
    ~ThreadedHttp() override;  // an answer still on its way is dropped
    ThreadedHttp(const ThreadedHttp&) = delete;
    ThreadedHttp& operator=(const ThreadedHttp&) = delete;

    void Send(online::HttpRequest request, std::function<void(online::HttpResponse)> done) override;
    /// Hands the answers that have come to their callers; on the main thread.
    void Poll();
    /// Whether a request is waiting or on its way (its answer not yet handed over).
    bool Busy();

private:
    void Work();

    std::string address;
    std::vector<std::string> modulePlaces;  // where the HTTP module is looked for, in turn
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    int unanswered = 0;  // sent, not yet handed over by Poll
    std::string loadError;  // why the module did not load, until Poll says it
    std::deque<std::pair<online::HttpRequest, std::function<void(online::HttpResponse)>>> requests;
    std::vector<std::pair<online::HttpResponse, std::function<void(online::HttpResponse)>>> answers;
    std::thread worker;
};

} // namespace sdl
