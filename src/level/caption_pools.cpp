// The non-repeating draws of levels 1 and 2 that pick which remark or verdict a speaker says
// (and shows): each run of six draws from a pool yields its six lines in random order, and the
// next draw starts a new run.
#include "level/level_controller.h"

using namespace engine;

// The pools are the speakers' own: the man and the woman of the seated cast, and the waitress.
int32_t LevelController::GetSuspiciousMaleRandomIndex() { return onlookers[0].DrawRemark(-1); }
int32_t LevelController::GetBustedMaleRandomIndex() { return onlookers[0].DrawVerdict(); }
int32_t LevelController::GetSuspiciousFemaleRandomIndex() { return OnlookerAt(1).DrawRemark(-1); }
int32_t LevelController::GetBustedFemaleRandomIndex() { return OnlookerAt(1).DrawVerdict(); }
int32_t LevelController::GetSuspiciousWaitressRandomIndex() { return waitress.DrawRemark(-1); }
int32_t LevelController::GetBustedWaitressRandomIndex() { return waitress.DrawVerdict(); }
