// Token buckets by key (a player, an address): `burst` requests at once, then `perSecond`. The
// buckets of keys that have been quiet long enough to be full again are dropped, so that a flood
// of new keys costs no more than the keys seen in the last moments.
#pragma once
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace online {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    /// perSecond <= 0: no limit.
    RateLimiter(double perSecond, double burst) : perSecond(perSecond), burst(burst) {}

    /// Nullopt when the request may go on; otherwise the whole seconds to wait (at least 1).
    std::optional<int> Take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    void DropFullBuckets(Clock::time_point now);

    const double perSecond;
    const double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
    Clock::time_point lastSweep{};
};

} // namespace online
