// The module the window loads to reach the leaderboard service (see http_exchange.h): the only
// code of the game that links cpp-httplib.
#include <httplib.h>

#include "platform/sdl/http_exchange.h"

namespace {

class HttplibExchange final : public sdl::HttpExchange {
public:
    explicit HttplibExchange(const std::string& address) : client(address) {
        client.set_connection_timeout(3, 0);
        client.set_read_timeout(10, 0);
        client.set_write_timeout(10, 0);
    }

    online::HttpResponse Send(const online::HttpRequest& request) override try {
        httplib::Headers headers;
        if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
        httplib::Result result = request.method == "POST"
                                     ? client.Post(request.path.c_str(), headers, request.body, "application/json")
                                     : client.Get(request.path.c_str(), headers);
        if (!result) return {};
        return {result->status, result->body};
    } catch (...) {
        return {};  // as no answer: nothing of the module's may unwind into the program
    }

private:
    httplib::Client client;
};

} // namespace

extern "C" __attribute__((visibility("default"))) sdl::HttpExchange* sp_open_http_exchange(const char* address) {
    try {
        return new HttplibExchange(address);
    } catch (...) {
        return nullptr;
    }
}
