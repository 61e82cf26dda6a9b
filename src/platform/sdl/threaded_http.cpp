// Native builds only: the page sends through fetch (fetch_http.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/sdl/threaded_http.h"

#include <SDL.h>
#include <dlfcn.h>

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

// A path given by the caller is the only place tried; the fallbacks apply only when it is empty.
std::vector<std::string> HttpModulePlaces(const std::string& modulePath) {
    if (!modulePath.empty()) return {modulePath};
    std::vector<std::string> places;
    // SDL's base path ends in a separator, so the name is appended directly. The string is the
    // caller's to free.
    if (char* base = SDL_GetBasePath()) {
        places = {std::string(base) + kHttpModule, std::string(base) + "../" + kHttpModule};
        SDL_free(base);
    }
    if (places.empty()) places.emplace_back(kHttpModule);
    return places;
}

std::unique_ptr<HttpExchange> OpenHttpExchange(const std::string& address, const std::vector<std::string>& places,
                                               std::string& error) {
    // The C library's loader, not SDL's: SDL keeps its error text per thread, and that of a
    // thread it did not start is never freed.
    void* module = nullptr;
    // The first place that loads wins. RTLD_NOW resolves the module's functions here, so a missing
    // one fails the load and not a later request.
    for (const std::string& path : places)
        if ((module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
    if (!module) {
        const char* why = ::dlerror();
        error = "cannot load " + places.front() + (why ? std::string(": ") + why : std::string());
        return nullptr;
    }
    using Open = HttpExchange* (*)(const char*);
    const auto open = reinterpret_cast<Open>(::dlsym(module, "sp_open_http_exchange"));
    // A missing entry point and a null client both end as an empty pointer. The module's handle is
    // never closed, because the client runs code that lives in it.
    std::unique_ptr<HttpExchange> exchange(open ? open(address.c_str()) : nullptr);
    if (!exchange) error = places.front() + " makes no client";
    return exchange;
}

// The worker is the last member declared, so the queues, lock and flags it uses exist before its
// thread starts.
ThreadedHttp::ThreadedHttp(std::string a, std::string module)
    : address(std::move(a)), modulePlaces(HttpModulePlaces(module)), worker([this] { Work(); }) {}

ThreadedHttp::~ThreadedHttp() {
    {
        // Set under the lock, or the worker could miss the wake between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    // Waits out a request already being sent; those still queued are dropped and their callbacks
    // never run.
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
        // Swapped out so that the callbacks run with the lock released: one that calls Send or
        // Busy would otherwise deadlock. With three sent and two answered, unanswered drops from 3
        // to 1 before either callback runs.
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
    const std::unique_ptr<HttpExchange> exchange = OpenHttpExchange(address, modulePlaces, error);
    if (!exchange) {
        std::lock_guard<std::mutex> hold(lock);
        loadError = error;
    }
    for (;;) {
        std::pair<online::HttpRequest, std::function<void(online::HttpResponse)>> next;
        {
            std::unique_lock<std::mutex> hold(lock);
            wake.wait(hold, [this] { return stopping || !requests.empty(); });
            // Tested before the queue, so stopping does not wait for the backlog.
            if (stopping) return;
            next = std::move(requests.front());
            requests.pop_front();
        }
        // Without the module every request goes unanswered, as without a network.
        online::HttpResponse response = exchange ? exchange->Send(next.first) : online::HttpResponse{};
        // Locked only after the exchange, so Send, Poll and Busy do not wait on the network.
        std::lock_guard<std::mutex> hold(lock);
        answers.emplace_back(std::move(response), std::move(next.second));
    }
}

} // namespace sdl
#endif
