// The player's stored settings: 32-bit integers under string keys, kept in memory and written
// through to a small SQLite database on every change. Opening never fails: a damaged or foreign
// file is moved aside (never deleted) and replaced, and when the disk refuses us the game plays on
// with the values in memory.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Where the player's settings live by default: $XDG_DATA_HOME/sneakypuff/settings.db, else
// ~/.local/share/sneakypuff/settings.db. Empty when neither folder can be determined.
std::string DefaultSettingsPath();
// The path of a file or folder `name` that belongs with the settings file (the leaderboards,
// the pictures kept for the next start). In the game's own folder (".../sneakypuff/settings.db")
// it is plain `name`; beside any other settings file, such as one a player names with --prefs
// in a folder of other things, it carries that file's name: "my-settings-leaderboard.db".
std::string BesideSettings(const std::string& settingsPath, const std::string& name);
// Why a path the player names cannot be a settings file (a folder, a file that is not an SQLite
// database, another program's database), or empty when it can be tried: opening moves a bad
// file aside, which only a store of ours may suffer.
std::string SettingsPathProblem(const std::string& path);

// One store of settings, owned by whoever opened it (the app, or a test). Reads come from the
// in-memory copy; each change is committed to disk at once, as its own transaction.
class SettingsStore {
public:
    /// In memory only: nothing touches disk.
    static std::unique_ptr<SettingsStore> InMemory();
    /// Opens or creates the store at path, creating missing parent folders (mode 0700).
    /// Never throws and never fails; see the file header for what happens to a bad file.
    static std::unique_ptr<SettingsStore> Open(const std::string& path);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Every setting, sorted by key.
    std::vector<std::pair<std::string, int>> All() const;
    /// The database file; empty when the store lives in memory.
    const std::string& Path() const;
    /// False when in memory, or once writes to disk have failed.
    bool Persistent() const;
    /// Makes the database file alone hold every change (see sqlite::Checkpoint). Nothing in memory.
    void Checkpoint();

    // The open database and its prepared statements; absent in memory and once writes fail.
    struct Connection;

private:
    SettingsStore();
    enum class Write { Upsert, DeleteOne, DeleteAll };
    // Commits one change; the first failure is logged and ends writing for this store.
    void Commit(Write write, std::string_view key = {}, int value = 0);

    std::map<std::string, int, std::less<>> values;
    std::string path;
    std::unique_ptr<Connection> connection;
};

} // namespace engine
