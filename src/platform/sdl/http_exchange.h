// One HTTP/1.1 exchange at a time with the leaderboard service, made by cpp-httplib in a module
// of its own (sneakypuff-http.so beside the program). The window loads it only when it signs in
// to a service: linked into the program, cpp-httplib and the OpenSSL it is built with were a
// tenth of every start's time before the first frame, for a client that speaks plain HTTP.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/online/online_profile.h"

namespace sdl {

class HttpExchange {
public:
    virtual ~HttpExchange() = default;
    // Blocks until the answer, a timeout or a failure (status 0).
    virtual online::HttpResponse Send(const online::HttpRequest& request) = 0;
};

// The module's file name, looked for beside the program and one folder above it (the tests').
inline constexpr const char* kHttpModule = "sneakypuff-http.so";

// Where the module is looked for: `modulePath` alone, or (empty) kHttpModule where the program is.
std::vector<std::string> HttpModulePlaces(const std::string& modulePath);
// A client of `address` from the first of `places` that loads, or null with the reason in
// `error`. The module stays loaded to the process's end. Safe on any thread.
std::unique_ptr<HttpExchange> OpenHttpExchange(const std::string& address, const std::vector<std::string>& places,
                                               std::string& error);

} // namespace sdl

// What the module exports: a client the caller owns.
extern "C" sdl::HttpExchange* sp_open_http_exchange(const char* address);
