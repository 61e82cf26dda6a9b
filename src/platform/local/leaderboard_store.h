// The local leaderboards of the desktop's game services: every score reported, one row per
// report, in a small SQLite file beside the settings store. It follows the settings store's
// rules (a damaged or foreign file is moved aside and replaced; when the disk refuses a write
// the scores of this session stay in memory) and passes every value as a bound parameter.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace local {

// Where the leaderboards live for a settings store at `settingsPath`: leaderboard.db in the same
// folder. Empty when the settings have no file.
std::string LeaderboardPathBeside(const std::string& settingsPath);

class LeaderboardStore {
public:
    /// In memory only: nothing touches disk, and the store is not Writable.
    static std::unique_ptr<LeaderboardStore> InMemory();
    /// Opens or creates the store at `path`; never fails (see the file header).
    static std::unique_ptr<LeaderboardStore> Open(const std::string& path);

    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    /// Adds one report, committed on its own. False when it could not be written to disk (it is
    /// still counted for this session).
    bool Report(std::string_view leaderboardId, int64_t score);
    /// The best `count` scores of one leaderboard, highest first.
    std::vector<int64_t> Best(std::string_view leaderboardId, int count) const;
    /// True while reports reach the file.
    bool Writable() const;
    const std::string& Path() const { return path; }
    /// Makes the database file alone hold every report (see engine::sqlite::Checkpoint).
    void Checkpoint();

    struct Connection;

private:
    LeaderboardStore();

    std::vector<std::pair<std::string, int64_t>> rows;  // every report, as the file holds them
    std::string path;
    std::unique_ptr<Connection> connection;
};

} // namespace local
