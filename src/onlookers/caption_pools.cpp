// The non-repeating draws of levels 1 and 2 that pick which remark or verdict a speaker says
// (and shows): each run of six draws from a pool yields its six lines in random order, and the
// next draw starts a new run.
#include "engine/random.h"
#include "level/level_controller.h"

using namespace engine;

namespace {
constexpr int32_t kLinesPerPool = 6;
constexpr int32_t kRemarks = 0;   // remark clips 0 to 5
constexpr int32_t kVerdicts = 6;  // verdict clips 6 to 11

int32_t DrawFrom(std::vector<int32_t>& pool, int32_t first) {
    if (pool.empty())
        for (int32_t i = 0; i < kLinesPerPool; ++i) pool.push_back(first + i);
    const int p = Random::Range(0, static_cast<int>(pool.size()));
    const int32_t value = pool[static_cast<size_t>(p)];
    pool.erase(pool.begin() + p);
    return value;
}
} // namespace

int32_t LevelController::GetSuspiciousMaleRandomIndex() { return DrawFrom(availableIndecesMaleSuspicious, kRemarks); }
int32_t LevelController::GetBustedMaleRandomIndex() { return DrawFrom(availableIndecesMaleBusted, kVerdicts); }
int32_t LevelController::GetSuspiciousFemaleRandomIndex() { return DrawFrom(availableIndecesFemaleSuspicious, kRemarks); }
int32_t LevelController::GetBustedFemaleRandomIndex() { return DrawFrom(availableIndecesFemaleBusted, kVerdicts); }
int32_t LevelController::GetSuspiciousWaitressRandomIndex() {
    return DrawFrom(availableIndecesWaitressSuspicious, kRemarks);
}
int32_t LevelController::GetBustedWaitressRandomIndex() { return DrawFrom(availableIndecesWaitressBusted, kVerdicts); }
