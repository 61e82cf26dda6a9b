// The game's shared types: the level being played and the sizes of a fart.
#pragma once
#include <cstdint>

// The level being played; 0 until a level scene has started. The controls read it to find
// the running level's controller.
struct Global {
    static inline int32_t currentLevel = 0;
};

// Fart sizes. Every level plays with SMALL; the size only scales the bar's filling rate.
enum class FartType : int32_t { SMALL = 300, MEDIUM = 600, HUGE = 1200 };
