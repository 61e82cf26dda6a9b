// Native builds only: the page sends through fetch (fetch_http.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/sdl/threaded_http.h"

#include <SDL.h>

#include <vector>

#include "engine/log.h"
#include "platform/sdl/http_exchange.h"

namespace sdl {

std::optional<std::string> ThreadedHttp::AddressProblem(const std::string& address) {
    if (!address.starts_with("http://") || address.size() <= 7 || address.find_first_of(" \t\r\n") != std::string::npos)
        return "the leaderboard service's address is http://HOST:PORT (for HTTPS, a reverse proxy in front of it "
               "and this address pointing at it over plain HTTP on the same machine or network): " + address;
    return std::nullopt;
}

std::unique_ptr<HttpExchange> OpenHttpExchange(const std::string& address, const std::string& modulePath,
                                               std::string& error) {
    std::vector<std::string> candidates;
    if (!modulePath.empty()) {
        candidates.push_back(modulePath);
    } else if (char* base = SDL_GetBasePath()) {
        candidates = {std::string(base) + kHttpModule, std::string(base) + "../" + kHttpModule};
        SDL_free(base);
    }
    if (candidates.empty()) candidates.emplace_back(kHttpModule);
    void* module = nullptr;
    for (const std::string& path : candidates)
        if ((module = SDL_LoadObject(path.c_str()))) break;
    if (!module) {
        error = "cannot load " + candidates.front() + ": " + SDL_GetError();
        return nullptr;
    }
    using Open = HttpExchange* (*)(const char*);
    const auto open = reinterpret_cast<Open>(SDL_LoadFunction(module, "sp_open_http_exchange"));
    std::unique_ptr<HttpExchange> exchange(open ? open(address.c_str()) : nullptr);
    if (!exchange) error = candidates.front() + " makes no client: " + SDL_GetError();
    return exchange;
}

ThreadedHttp::ThreadedHttp(std::string a, std::string module)
    : address(std::move(a)), modulePath(std::move(module)), worker([this] { Work(); }) {}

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
    std::string problem;
    {
        std::lock_guard<std::mutex> hold(lock);
        due.swap(answers);
        unanswered -= static_cast<int>(due.size());
        problem.swap(loadError);
    }
    if (!problem.empty()) engine::Log::Error("The leaderboard service cannot be reached: " + problem);
    for (auto& [response, done] : due)
        if (done) done(std::move(response));
}

bool ThreadedHttp::Busy() {
    std::lock_guard<std::mutex> hold(lock);
    return unanswered > 0;
}

void ThreadedHttp::Work() {
    // Loaded here, off the main thread, while the game starts; said on the main thread by Poll.
    std::string error;
    const std::unique_ptr<HttpExchange> exchange = OpenHttpExchange(address, modulePath, error);
    if (!exchange) {
        std::lock_guard<std::mutex> hold(lock);
        loadError = error;
    }
    for (;;) {
        std::pair<online::HttpRequest, std::function<void(online::HttpResponse)>> next;
        {
            std::unique_lock<std::mutex> hold(lock);
            wake.wait(hold, [this] { return stopping || !requests.empty(); });
            if (stopping) return;
            next = std::move(requests.front());
            requests.pop_front();
        }
        // Without the module every request goes unanswered, as without a network.
        online::HttpResponse response = exchange ? exchange->Send(next.first) : online::HttpResponse{};
        std::lock_guard<std::mutex> hold(lock);
        answers.emplace_back(std::move(response), std::move(next.second));
    }
}

} // namespace sdl
#endif
