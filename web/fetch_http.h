// The page's way to the leaderboard service: the browser's own fetch (emscripten's Fetch API),
// whose answers arrive on the page's one thread between frames. The service must allow the
// page's origin (sneakypuff-server --allow-origin).
#pragma once
#ifdef __EMSCRIPTEN__
#include <string>

#include "platform/online/online_profile.h"

namespace sdl {

class FetchHttp final : public online::HttpTransport {
public:
    explicit FetchHttp(std::string address) : address(std::move(address)) {}
    void Send(online::HttpRequest request, std::function<void(online::HttpResponse)> done) override;

private:
    std::string address;
};

} // namespace sdl
#endif
