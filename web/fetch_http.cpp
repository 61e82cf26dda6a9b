/*
 * Turns one request into an asynchronous browser fetch and its outcome into one callback. Send
 * puts everything the fetch points at into a heap record and hands that record over as user data;
 * Finished takes it back, copies the answer out and calls the caller.
 */
#ifdef __EMSCRIPTEN__
#include "fetch_http.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <vector>

namespace sdl {
namespace {

// What a request needs until its answer: its headers and body must live as long as it does.
struct InFlight {
    std::string method, body, authorization;
    // Names and values alternate, ended by a null; the token's entry points into authorization,
    // which must not change afterwards.
    std::vector<const char*> headers;
    std::function<void(online::HttpResponse)> done;
};

void Finished(emscripten_fetch_t* fetch) {
    // Takes back the ownership Send released, so the record is freed on return.
    std::unique_ptr<InFlight> flight(static_cast<InFlight*>(fetch->userData));
    online::HttpResponse response;
    response.status = fetch->status;  // 0 when nothing answered
    // Copied before the close below, which frees the fetch's data.
    if (fetch->data && fetch->numBytes > 0) response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    emscripten_fetch_close(fetch);
    if (flight->done) flight->done(std::move(response));
}

} // namespace

void FetchHttp::Send(online::HttpRequest request, std::function<void(online::HttpResponse)> done) {
    auto flight = std::make_unique<InFlight>();
    flight->method = request.method;
    flight->body = std::move(request.body);
    flight->done = std::move(done);
    flight->headers = {"Content-Type", "application/json"};
    if (!request.token.empty()) {
        flight->authorization = "Bearer " + request.token;
        flight->headers.push_back("Authorization");
        flight->headers.push_back(flight->authorization.c_str());
    }
    flight->headers.push_back(nullptr);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, flight->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = flight->headers.data();
    if (!flight->body.empty()) {
        attr.requestData = flight->body.data();
        attr.requestDataSize = flight->body.size();
    }
    // An HTTP error such as 404 arrives through onerror, so both outcomes share one handler and
    // the caller judges by status.
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    attr.userData = flight.release();
    // Joined as they stand: no slash is added between address and path.
    emscripten_fetch(&attr, (address + request.path).c_str());
}

} // namespace sdl
#endif
