// Native builds only: the page sends through fetch (fetch_http.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/sdl/threaded_http.h"

#include <httplib.h>

namespace sdl {

std::optional<std::string> ThreadedHttp::AddressProblem(const std::string& address) {
    if (!address.starts_with("http://") || address.size() <= 7 || address.find_first_of(" \t\r\n") != std::string::npos)
        return "the leaderboard service's address is http://HOST:PORT (for HTTPS, a reverse proxy in front of it "
               "and this address pointing at it over plain HTTP on the same machine or network): " + address;
    return std::nullopt;
}

ThreadedHttp::ThreadedHttp(std::string a) : address(std::move(a)), worker([this] { Work(); }) {}

ThreadedHttp::~ThreadedHttp() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void ThreadedHttp::Send(online::HttpRequest request, std::function<void(online::HttpResponse)> done) {
    {
        std::lock_guard<std::mutex> hold(lock);
        requests.emplace_back(std::move(request), std::move(done));
        ++unanswered;
    }
    wake.notify_all();
}

void ThreadedHttp::Poll() {
    std::vector<std::pair<online::HttpResponse, std::function<void(online::HttpResponse)>>> due;
    {
        std::lock_guard<std::mutex> hold(lock);
        due.swap(answers);
        unanswered -= static_cast<int>(due.size());
    }
    for (auto& [response, done] : due)
        if (done) done(std::move(response));
}

bool ThreadedHttp::Busy() {
    std::lock_guard<std::mutex> hold(lock);
    return unanswered > 0;
}

void ThreadedHttp::Work() {
    httplib::Client client(address);
    client.set_connection_timeout(3, 0);
    client.set_read_timeout(10, 0);
    client.set_write_timeout(10, 0);
    for (;;) {
        std::pair<online::HttpRequest, std::function<void(online::HttpResponse)>> next;
        {
            std::unique_lock<std::mutex> hold(lock);
            wake.wait(hold, [this] { return stopping || !requests.empty(); });
            if (stopping) return;
            next = std::move(requests.front());
            requests.pop_front();
        }
        online::HttpResponse response;
        httplib::Headers headers;
        if (!next.first.token.empty()) headers.emplace("Authorization", "Bearer " + next.first.token);
        httplib::Result result = next.first.method == "POST"
                                     ? client.Post(next.first.path.c_str(), headers, next.first.body, "application/json")
                                     : client.Get(next.first.path.c_str(), headers);
        if (result) response = {result->status, result->body};
        std::lock_guard<std::mutex> hold(lock);
        answers.emplace_back(std::move(response), std::move(next.second));
    }
}

} // namespace sdl
#endif
