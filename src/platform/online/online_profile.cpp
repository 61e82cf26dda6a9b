// The client's side of the service's API: POST /v1/players once, POST /v1/scores for each
// report in the outbox, GET /v1/leaderboards/N for the display.
#include "platform/online/online_profile.h"

#include <nlohmann/json.hpp>

#include <span>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "level/level_catalog.h"
#include "platform/local/overlay.h"
#include "platform/record/reported_plays.h"

namespace online {
namespace {

using nlohmann::json;

std::optional<json> Parse(const std::string& body) {
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// An answer that settles a report for good: taken, or refused for what it is.
bool Settles(int status) { return status == 201 || status == 422; }

// A field of an answer, or nothing when it is missing or of another kind: an answer is outside
// input and never ends the game.
std::optional<int64_t> Whole(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_number_integer()) return std::nullopt;
    return object[key].get<int64_t>();
}
std::string Text(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

std::string BoardLines(const json& answer) {
    std::string lines;
    if (answer.contains("entries") && answer["entries"].is_array())
        for (const json& entry : answer["entries"]) {
            const std::optional<int64_t> rank = Whole(entry, "rank"), score = Whole(entry, "score");
            if (!rank || !score) continue;
            std::string name = Text(entry, "name");
            if (name.empty()) name = "Anonymous";
            if (name.size() > 14) name = name.substr(0, 14);  // bytes: a name ends sooner, never in two
            lines += (lines.empty() ? "" : "\n") + std::to_string(*rank) + ".  " + name + "  " + std::to_string(*score);
        }
    if (lines.empty()) lines = "No scores yet";
    if (answer.contains("me")) {
        const std::optional<int64_t> rank = Whole(answer["me"], "rank"), score = Whole(answer["me"], "score");
        lines += rank && score ? "\n\nYou: #" + std::to_string(*rank) + "  " + std::to_string(*score)
                               : std::string("\n\nYou: no score yet");
    }
    return lines;
}

} // namespace

OnlineProfile::OnlineProfile(std::string s, OnlineStore& st, HttpTransport& h,
                             std::function<std::optional<PlayRecord>()> play)
    : service(std::move(s)), store(st), http(h), currentPlay(std::move(play)) {}

void OnlineProfile::Activate() {
    if (debugLog) engine::Log::Info("Online: the leaderboards of " + service);
    // Whatever an earlier session could not send goes out as this one starts.
    Flush();
}

void OnlineProfile::Authenticate(std::function<void(SignInStatus)> done) {
    if (store.PlayerOf(service)) {
        // Known to the service already: signed in, online or not; what waits goes out now. The
        // answer still comes later, as every sign-in's does.
        Flush();
        if (!engine::Engine::Exists()) {
            if (done) done(SignInStatus::Success);
            return;
        }
        local::OverlayHost::Get().After(0, alive, [done] {
            if (done) done(SignInStatus::Success);
        });
        return;
    }
    std::weak_ptr<char> token = alive;
    http.Send({"POST", "/v1/players", "{}", ""}, [this, token, done](const HttpResponse& response) {
        if (token.expired()) return;
        std::optional<json> answer = response.status == 201 ? Parse(response.body) : std::nullopt;
        if (!answer || Text(*answer, "id").empty() || Text(*answer, "token").empty()) {
            engine::Log::Error("Online: cannot become a player of " + service + " (" +
                                 (response.status == 0 ? std::string("no answer") : "HTTP " + std::to_string(response.status)) + ")");
            if (done) done(SignInStatus::InternalError);
            return;
        }
        store.SetPlayer(service, Player{Text(*answer, "id"), Text(*answer, "token")});
        engine::Log::Info("Online: signed in to " + service);
        Flush();
        if (done) done(SignInStatus::Success);
    });
}

void OnlineProfile::ReportScore(int64_t score, std::string_view leaderboardId, std::function<void(bool success)> done) {
    const int level = LevelOfLeaderboard(leaderboardId);
    std::optional<PlayRecord> play = currentPlay ? currentPlay() : std::nullopt;
    if (level < 0 || !play || play->level != level) {
        // No play behind it (a test button's score): the service would only refuse it.
        engine::Log::Error("Online: a score of " + std::to_string(score) + " with no recorded play of its level is not sent");
        if (done) done(false);
        return;
    }
    // In the outbox before anyone hears it is reported: from here on it is not lost.
    store.Queue(service, ScoreReportJson(*play, score));
    if (done) done(true);
    Flush();
}

void OnlineProfile::Flush() {
    if (sending) return;
    const std::optional<Player> player = store.PlayerOf(service);
    if (!player) return;
    const std::vector<QueuedReport> queued = store.Queued(service);
    if (queued.empty()) return;
    sending = true;
    const int64_t id = queued.front().id;
    std::weak_ptr<char> token = alive;
    http.Send({"POST", "/v1/scores", queued.front().body, player->token}, [this, token, id](const HttpResponse& response) {
        if (!token.expired()) Sent(id, response);
    });
}

void OnlineProfile::Sent(int64_t id, const HttpResponse& response) {
    sending = false;
    if (Settles(response.status)) {
        store.Remove(id);
        if (response.status == 422) {
            std::optional<json> answer = Parse(response.body);
            const std::string reason = answer ? Text(*answer, "reason") : std::string();
            engine::Log::Error("Online: the service refused a score: " + (reason.empty() ? std::string("no reason given") : reason));
        }
        Flush();
        return;
    }
    if (response.status == 401) {
        // The service does not know the token (a new database): sign in again to send the rest.
        engine::Log::Error("Online: " + service + " no longer knows this player; the scores wait for the next sign-in");
        store.ForgetPlayer(service);
        return;
    }
    // No answer, the service busy or failing, or a request it cannot take now: kept, tried later.
    engine::Log::Info("Online: a score waits to be sent (" +
                      (response.status == 0 ? std::string("no answer") : "HTTP " + std::to_string(response.status)) + ")");
    RetryLater();
}

void OnlineProfile::RetryLater() {
    if (retryWaiting || !engine::Engine::Exists()) return;
    retryWaiting = true;
    std::weak_ptr<char> token = alive;
    local::OverlayHost::Get().After(kRetrySeconds, alive, [this, token] {
        if (token.expired()) return;
        retryWaiting = false;
        Flush();
    });
}

void OnlineProfile::ShowLeaderboardUI() {
    if (engine::GameObject* open = board.Get()) engine::Destroy(open);
    engine::GameObject* modal = local::Modal(kLeaderboards, {1700, 900}, "Leaderboards");
    const std::span<const LevelEntry> levels = Levels();
    const float columnWidth = 320;
    const float middle = static_cast<float>(levels.size() - 1) / 2;
    const std::optional<Player> player = store.PlayerOf(service);
    std::weak_ptr<char> token = alive;
    for (size_t i = 0; i < levels.size(); ++i) {
        const float x = (static_cast<float>(i) - middle) * (columnWidth + 16);
        local::DialogText(modal, "Level" + std::to_string(i + 1), levels[i].displayName, {x, 250}, {columnWidth, 70}, 38);
        engine::Text* text = local::DialogText(modal, "Scores" + std::to_string(i + 1), "Loading...", {x, -30},
                                               {columnWidth, 480}, 26);
        engine::Weak<engine::GameObject> shown(&text->gameObject());
        const std::string path = "/v1/leaderboards/" + std::to_string(i + 1) + "?limit=" + std::to_string(kShownScores);
        http.Send({"GET", path, "", player ? player->token : ""}, [shown, token](const HttpResponse& response) {
            engine::GameObject* object = shown.Get();
            if (token.expired() || !object) return;
            auto* scores = object->GetComponent<engine::Text>();
            std::optional<json> answer = response.status == 200 ? Parse(response.body) : std::nullopt;
            scores->text = answer && answer->is_object() ? BoardLines(*answer) : std::string("Offline");
        });
    }
    engine::Weak<engine::GameObject> self(modal);
    local::DialogButton(modal, kCloseLeaderboards, "Close", {0, -350}, {360, 132}, [self] {
        if (engine::GameObject* open = self.Get()) engine::Destroy(open);
    });
    board = modal;
}

} // namespace online
