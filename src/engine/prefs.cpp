/*
 * Forwards each settings call to a store looked up anew every time, so attaching an engine store
 * redirects later calls.
 */
#include "engine/prefs.h"

#include <memory>

#include "engine/engine.h"
#include "engine/settings_store.h"

namespace engine {
namespace {
SettingsStore& Store() {
    if (Engine::Exists() && Engine::Current().settings) return *Engine::Current().settings;
    // Built on first need and kept, so values written without an engine store can be read back.
    static std::unique_ptr<SettingsStore> fallback = SettingsStore::InMemory();
    return *fallback;
}
} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

} // namespace engine
