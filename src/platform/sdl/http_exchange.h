// One HTTP/1.1 exchange at a time with the leaderboard service, made by cpp-httplib in a module
// of its own (sneakypuff-http.so beside the program). The window loads it only when it signs in
// to a service: linked into the program, cpp-httplib and the OpenSSL it is built with were a
// tenth of every start's time before the first frame, for a client that speaks plain HTTP.
#pragma once
#include <memory>
#include <string>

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

// A client of `address` from the module at `modulePath` (empty: kHttpModule where the program
// is), or null with the reason in `error`. The module stays loaded to the process's end.
std::unique_ptr<HttpExchange> OpenHttpExchange(const std::string& address, const std::string& modulePath,
                                               std::string& error);

} // namespace sdl

// What the module exports: a client the caller owns.
extern "C" sdl::HttpExchange* sp_open_http_exchange(const char* address);
