/*
 * Each request spends one token from its key's bucket, and a bucket is refilled only when its key
 * is next asked about, from the time gone by; no timer runs. Take does everything under one mutex,
 * so threads can share a limiter. DropFullBuckets takes no lock itself and relies on Take holding
 * it.
 */
#include "server/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace online {

namespace {
constexpr size_t kSweepAbove = 10000;
// A flood of fresh keys beyond this starts every key afresh rather than grow without end.
constexpr size_t kMostKeys = 1000000;
}

std::optional<int> RateLimiter::Take(const std::string& key, Clock::time_point now) {
    if (perSecond <= 0) return std::nullopt;
    std::lock_guard lock(mutex);
    if (buckets.size() > kSweepAbove && now - lastSweep > std::chrono::seconds(1)) DropFullBuckets(now);
    if (buckets.size() > kMostKeys) buckets.clear();
    auto [it, fresh] = buckets.try_emplace(key, Bucket{burst, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst, b.tokens + std::max(0.0, elapsed) * perSecond);
        b.at = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return std::nullopt;
    }
    // With half a token left and 0.25 tokens per second, the missing half takes 0.5 / 0.25 = 2
    // seconds.
    return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perSecond)));
}

void RateLimiter::DropFullBuckets(Clock::time_point now) {
    lastSweep = now;
    const double refill = burst / perSecond;
    // A bucket that is full again equals the one try_emplace would make, so dropping it changes no
    // answer.
    std::erase_if(buckets, [&](const auto& entry) {
        return std::chrono::duration<double>(now - entry.second.at).count() * perSecond + entry.second.tokens >= burst ||
               std::chrono::duration<double>(now - entry.second.at).count() > refill;
    });
}

} // namespace online
