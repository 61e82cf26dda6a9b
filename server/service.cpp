// The routes, and what every request goes through first: the address's rate, CORS for the
// configured pages only, a JSON reason for every fault. Tokens and bodies are never logged.
#include "server/service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <iostream>

#include "level/level_catalog.h"
#include "server/names.h"
#include "server/requests.h"
#include "server/secrets.h"

namespace online {

namespace {

using nlohmann::json;

// RandomHex writes two characters per byte, so a token is 64 characters long; authenticate relies
// on that length.
constexpr size_t kTokenBytes = 32;  // 256 bits
constexpr size_t kIdBytes = 16;
constexpr int kDefaultLimit = 10;
constexpr int kMostLimit = 100;
constexpr int kNeighbours = 2;
constexpr const char* kUnnamed = "Anonymous";

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Fault(httplib::Response& res, int status, const std::string& reason) { Answer(res, status, {{"reason", reason}}); }

void TooMany(httplib::Response& res, int seconds, const char* what) {
    res.set_header("Retry-After", std::to_string(seconds));
    Fault(res, 429, std::string("too many requests ") + what + "; try again in " + std::to_string(seconds) + " s");
}

json EntryJson(const BoardEntry& e) { return {{"rank", e.rank}, {"name", e.name}, {"score", e.score}}; }

// The header is read only when the service is set up behind a proxy, since otherwise any client
// could write its own address there and so choose its rate bucket.
std::string ClientAddress(const httplib::Request& req, bool behindProxy) {
    if (behindProxy && req.has_header("X-Forwarded-For")) {
        // The proxy appends the address it saw: the last entry is the one not written by the client.
        std::string forwarded = req.get_header_value("X-Forwarded-For");
        const size_t comma = forwarded.rfind(',');
        std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
        const size_t start = last.find_first_not_of(' ');
        // For "a, b, c " the part after the last comma is " c ", and trimming gives "c". A blank
        // last part falls through to the address of the connection.
        if (start != std::string::npos) return last.substr(start, last.find_last_not_of(' ') - start + 1);
    }
    return req.remote_addr;
}

} // namespace

// The initialisers and the body read this->options, because the parameter of the same name has
// been moved from by then.
Service::Service(ServiceOptions options, std::unique_ptr<Store> store)
    : options(std::move(options)),
      store(std::move(store)),
      http(std::make_unique<httplib::Server>()),
      perAddress(this->options.addressRate, this->options.addressBurst),
      newPlayers(this->options.playerRate, this->options.playerBurst),
      perPlayer(this->options.scoreRate, this->options.scoreBurst),
      replayers(this->options.replayWorkers, this->options.program, this->options.replay) {
    const int threads = std::max(1, this->options.threads);
    // The server owns the pool this returns and deletes it itself. The count is captured by value,
    // as the function runs later, when listening starts.
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http->set_payload_max_length(this->options.mostBodyBytes);
    // An open connection occupies a pool thread, so slow or idle clients are let go after a few
    // seconds to free it for others.
    http->set_read_timeout(5, 0);
    http->set_write_timeout(5, 0);
    http->set_keep_alive_timeout(2);
    // cpp-httplib closes a connection after 5 requests by default, and its listen backlog is 5:
    // busy clients connecting again overflow it and wait a second for their SYN to be retried.
    http->set_keep_alive_max_count(100);
    // A response goes out in more than one write: without this, each waits for the client's delayed ACK.
    http->set_tcp_nodelay(true);
    Routes();
}

// Stopping joins the serving thread before the members go, since the handlers use the store, the
// limiters and the replayers.
Service::~Service() { Stop(); }

bool Service::Bind(std::string& error) {
    // Port 0 lets the system choose a free port. Either way boundPort ends up holding the real
    // port, or a value that is not positive on failure.
    boundPort = options.port == 0 ? http->bind_to_any_port(options.bind) : (http->bind_to_port(options.bind, options.port) ? options.port : -1);
    if (boundPort <= 0) {
        error = "cannot listen on " + options.bind + ":" + std::to_string(options.port) +
                " (in use, or not an address of this machine)";
        return false;
    }
    return true;
}

// Blocks its thread until Stop, and needs a Bind that succeeded before it.
void Service::Serve() { http->listen_after_bind(); }

void Service::Start() {
    serving = std::thread([this] { Serve(); });
    while (!http->is_running() && serving.joinable()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Service::Stop() {
    // The stop has to come before the join, which waits for Serve to return. The joinable test
    // allows a second call, and a service that was run through Serve without Start.
    http->stop();
    if (serving.joinable()) serving.join();
}

// Registers the handlers, which run later on the pool's threads, several at once. They capture
// this, so the service must outlive the serving.
void Service::Routes() {
    // Runs before a route is looked up: Handled sends the response as it stands, Unhandled lets
    // the request go on to its route.
    http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const std::string origin = req.get_header_value("Origin");
        const bool allowed = !origin.empty() && std::find(options.allowOrigins.begin(), options.allowOrigins.end(),
                                                          origin) != options.allowOrigins.end();
        // Set before the rate check, so that an allowed page can also read a 429. A GET or POST
        // from another origin is still served, but without this header the browser keeps the
        // answer from the page.
        if (allowed) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
        }
        // A browser's preflight question is answered here and never reaches the limiter, so it
        // costs the address nothing. The browser may keep the answer for 600 seconds.
        if (req.method == "OPTIONS") {
            if (!allowed) {
                Fault(res, 403, "this origin may not call the service from a page");
                return httplib::Server::HandlerResponse::Handled;
            }
            res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
            res.set_header("Access-Control-Max-Age", "600");
            res.status = 204;
            return httplib::Server::HandlerResponse::Handled;
        }
        // The health check is not counted, so frequent probes do not use up an address's requests.
        if (req.path != "/healthz")
            if (std::optional<int> wait = perAddress.Take(ClientAddress(req, options.behindProxy))) {
                TooMany(res, *wait, "from this address");
                return httplib::Server::HandlerResponse::Handled;
            }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // A handler that has already given its reason keeps it: the 404 for an unknown level
        // stays, while the 404 for an unknown path arrives without a body and gets its reason
        // below.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const char* reason = res.status == 404   ? "no such resource"
                             : res.status == 413 ? "the body is larger than the service takes"
                             : res.status == 405 ? "the method is not allowed here"
                                                 : "the request is malformed";
        Fault(res, res.status, reason);
        return httplib::Server::HandlerResponse::Handled;
    }));
    http->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            // Rethrowing is the way to reach the exception's own message. That message goes to the
            // log only; the client gets a general reason, as the text may tell of the database.
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::cerr << "sneakypuff-server: " << req.method << ' ' << req.path << " failed: " << what << std::endl;
        Fault(res, 500, "the service failed to answer; try again later");
    });
    if (options.logRequests)
        http->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::cerr << "sneakypuff-server: " << req.remote_addr << ' ' << req.method << ' ' << req.path << ' '
                      << res.status << std::endl;
        });

    http->Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        Answer(res, 200, {{"status", "ok"}, {"store", store->Kind()}, {"rules", kRulesVersion}});
    });

    http->Post("/v1/players", [this](const httplib::Request& req, httplib::Response& res) {
        // A second, separate limit on top of the one every request passes, keyed by the same
        // address.
        if (std::optional<int> wait = newPlayers.Take(ClientAddress(req, options.behindProxy)))
            return TooMany(res, *wait, "for new players from this address");
        auto asked = ReadPlayerRequest(req.body);
        if (auto* bad = std::get_if<BadRequest>(&asked)) return Fault(res, 400, bad->reason);
        // Stays in place when the body has no name and also when CleanName finds the given one
        // empty.
        std::string name = kUnnamed;
        if (const auto& given = std::get<std::optional<std::string>>(asked)) {
            auto clean = CleanName(*given);
            if (auto* fault = std::get_if<NameFault>(&clean)) return Fault(res, 400, fault->reason);
            if (const auto& normal = std::get<std::optional<std::string>>(clean)) name = *normal;
        }
        const Player player{RandomHex(kIdBytes), name};
        const std::string token = RandomHex(kTokenBytes);
        // Only the hash goes to the store, so the answer below is the one time the token is given
        // out; a player who loses it cannot get it back from here.
        store->CreatePlayer(player, Sha256Hex(token));
        Answer(res, 201, {{"id", player.id}, {"name", player.name}, {"token", token}});
    });

    // The player a request's bearer token names. Only the token's hash is looked up (and stored),
    // so no comparison ever runs over the secret itself.
    auto authenticate = [this](const httplib::Request& req, httplib::Response& res) -> std::optional<Player> {
        const std::string header = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        // A header shorter than the prefix just compares unequal, since substr stops at its end.
        // Anything but this exact prefix leaves the token empty.
        std::string token = header.substr(0, kBearer.size()) == kBearer ? header.substr(kBearer.size()) : "";
        std::optional<Player> player;
        // Text of another length cannot be a token, so it is refused without asking the store.
        if (token.size() == kTokenBytes * 2) player = store->PlayerByTokenHash(Sha256Hex(token));
        // The 401 is written here, so a caller that gets nullopt has only to return.
        if (!player) {
            res.set_header("WWW-Authenticate", "Bearer");
            Fault(res, 401, header.empty() ? "no token: sign in with POST /v1/players first" : "the token is not a player's");
        }
        return player;
    };

    // The cheap checks come first: token, rate, form of the body, then the lookup of a play
    // counted before. Only a new play reaches the replay, and only one that passes it is stored.
    http->Post("/v1/scores", [this, authenticate](const httplib::Request& req, httplib::Response& res) {
        std::optional<Player> player = authenticate(req, res);
        if (!player) return;
        if (std::optional<int> wait = perPlayer.Take(player->id)) return TooMany(res, *wait, "from this player");
        auto read = ReadScoreRequest(req.body);
        if (auto* bad = std::get_if<BadRequest>(&read)) return Fault(res, 400, bad->reason);
        const ScoreSubmission& s = std::get<ScoreSubmission>(read);
        // A body that reads well but whose score is not accepted gets 422; 400 is left for bodies
        // that cannot be read.
        auto refuse = [&](const std::string& reason) { Answer(res, 422, {{"accepted", false}, {"reason", reason}}); };
        auto accepted = [&] {
            // Read from the store at the time of answering, so the rank is where the player stands
            // on the level's board, and 0 if there is no standing.
            std::optional<BoardEntry> standing = store->Standing(s.record.level, player->id);
            Answer(res, 201, {{"accepted", true}, {"rank", standing ? standing->rank : 0}});
        };
        const std::string hash = PlayHash(s.record);
        // A play counted already is answered as it was, without a second replay.
        auto counted = [&](const CountedPlay& play) {
            // The owner is checked before the score, so another player's counted score is not
            // told. The owner sending the same score again gets the usual 201, which lets a client
            // repeat a report whose answer was lost.
            if (play.playerId != player->id) return refuse("this play was reported by another player");
            if (play.score != s.score)
                return refuse("this play is counted with a score of " + std::to_string(play.score) + ", not " +
                              std::to_string(s.score));
            accepted();
        };
        if (std::optional<CountedPlay> play = store->FindPlay(hash)) return counted(*play);
        if (std::optional<std::string> refusal = replayers.Refuse(s)) return refuse(*refusal);
        const AcceptedScore score{player->id, s.record.level, s.score, hash, s.record.rules, PlayRecordJson(s.record)};
        // The lookup above and this insert are not one step: two equal reports can both find
        // nothing and both be replayed. The unique record_hash then lets in only one.
        if (!store->AddScore(score)) {
            // The same play, reported twice at once: the other report counted it.
            if (std::optional<CountedPlay> play = store->FindPlay(hash)) return counted(*play);
        }
        accepted();
    });

    http->Get(R"(/v1/leaderboards/(\d{1,9}))", [this, authenticate](const httplib::Request& req, httplib::Response& res) {
        // The route takes at most nine digits, and 999999999 fits an int, so stoi cannot overflow.
        const int level = std::stoi(req.matches[1]);
        if (!IsLevel(level)) return Fault(res, 404, "there is no level " + std::to_string(level));
        int limit = kDefaultLimit;
        if (req.has_param("limit")) {
            const std::string text = req.get_param_value("limit");
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), limit);
            // The whole text has to be the number: "10x", an empty value, 0 and 101 are all
            // refused rather than cut to fit.
            if (ec != std::errc() || end != text.data() + text.size() || limit < 1 || limit > kMostLimit)
                return Fault(res, 400, "\"limit\" is a whole number from 1 to " + std::to_string(kMostLimit));
        }
        std::optional<Player> player;
        // The token is optional here, but a wrong one is answered with 401 instead of a board
        // without the player's part.
        if (req.has_header("Authorization") && !(player = authenticate(req, res))) return;
        // Starts as an array so that an empty board is written as [] and not as null.
        json entries = json::array();
        for (const BoardEntry& e : store->Top(level, limit)) entries.push_back(EntryJson(e));
        json body = {{"level", level}, {"entries", entries}};
        if (player) {
            // Rank and score stay null, and the neighbours empty, for a player with no standing on
            // this level.
            json me = {{"id", player->id}, {"name", player->name}, {"rank", nullptr}, {"score", nullptr},
                       {"neighbours", json::array()}};
            if (std::optional<BoardEntry> standing = store->Standing(level, player->id)) {
                me["rank"] = standing->rank;
                me["score"] = standing->score;
                json& around = me["neighbours"];
                // The player's own entry goes between the two groups of neighbours. With two asked
                // for on each side, the list has up to five entries.
                for (const BoardEntry& e : store->Neighbours(level, *standing, kNeighbours, true)) around.push_back(EntryJson(e));
                around.push_back(EntryJson(*standing));
                for (const BoardEntry& e : store->Neighbours(level, *standing, kNeighbours, false)) around.push_back(EntryJson(e));
            }
            // This copies me, so it has to come after the neighbours are filled in. Without a
            // token the answer has no "me" at all.
            body["me"] = me;
        }
        Answer(res, 200, body);
    });
}

} // namespace online
