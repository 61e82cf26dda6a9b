// What the online client keeps beside the settings, in its own SQLite file (online-player.db) (opened and judged as
// the game's other stores are, sqlite_store.h): the player each service gave this copy of the
// game (its id and secret token: never logged), and the outbox of score reports not yet
// answered by the service. A report is in the outbox before the game hears it went through, and
// leaves it only once the service has answered it for good; a restart in between sends it again,
// which the service answers as it did the first time.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace online {

std::string OnlineStorePathBeside(const std::string& settingsPath);

struct Player {
    std::string id;
    std::string token;
};

struct QueuedReport {
    int64_t id = 0;
    std::string body;  // the POST /v1/scores body
};

class OnlineStore {
public:
    static std::unique_ptr<OnlineStore> InMemory();
    static std::unique_ptr<OnlineStore> Open(const std::string& path);
    ~OnlineStore();

    std::optional<Player> PlayerOf(const std::string& service) const;
    void SetPlayer(const std::string& service, const Player& player);
    void ForgetPlayer(const std::string& service);

    /// Adds a report to the service's outbox; its id.
    int64_t Queue(const std::string& service, const std::string& body);
    /// The service's reports in the order they were queued.
    std::vector<QueuedReport> Queued(const std::string& service) const;
    void Remove(int64_t id);

    /// False when in memory, or once a write to the file has failed.
    bool Persistent() const { return connection != nullptr; }
    void Checkpoint();

    struct Connection;

private:
    OnlineStore();
    void Write(const char* sql, const std::vector<std::string>& texts, const std::vector<int64_t>& numbers);

    struct Row {
        int64_t id;
        std::string service;
        std::string body;
    };
    std::vector<std::pair<std::string, Player>> players;
    std::vector<Row> outbox;
    int64_t nextId = 1;
    std::string path;
    std::unique_ptr<Connection> connection;
};

} // namespace online
