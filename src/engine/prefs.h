// Game-facing stored settings: integers under string keys, read with a default when absent.
// Reads and writes go to the engine's settings store; with none attached (a bare test
// engine) they go to a store in memory.
#pragma once
#include <string_view>

namespace engine {

struct PlayerPrefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();
};

} // namespace engine
