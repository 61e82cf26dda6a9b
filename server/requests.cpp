/*
 * Turns request bodies into checked values, and plays into the hash they are recognised by. Each
 * reader parses without exceptions, then checks field by field and returns a BadRequest for the
 * first fault it meets, so a value that comes back has passed every check. Whole and Seed take
 * care of the number ranges, which makes the later narrowing casts exact. Nothing is shared
 * between calls.
 */
#include "server/requests.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <map>

#include "server/secrets.h"

namespace online {

namespace {

using nlohmann::json;

constexpr size_t kLongestRules = 64;
constexpr size_t kLongestPrefKey = 64;
constexpr size_t kMostPrefs = 64;

std::optional<json> Parse(const std::string& body) {
    // With exceptions turned off, a syntax error gives a discarded value, which becomes nullopt
    // here.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// A JSON integer in [low, high] (a number written without a fraction or exponent).
std::optional<int64_t> Whole(const json& value, int64_t low, int64_t high) {
    int64_t v = 0;
    // Unsigned has to be tested first, because is_number_integer is true for unsigned numbers too.
    // A value above the int64_t maximum is refused before the cast; 2^63 would otherwise turn
    // negative and could pass a range with a negative lower bound.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        v = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<int64_t>();
    } else {
        return std::nullopt;
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

// A seed is a 64-bit unsigned number; JavaScript cannot write one past 2^53 exactly, so its
// decimal text is taken too.
std::optional<uint64_t> Seed(const json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        uint64_t seed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
        // from_chars skips no spaces, takes no sign for an unsigned type and stops at the first
        // character that is no digit, so the end is compared as well: "12x" stops at x and is
        // refused. "18446744073709551616" is one past the maximum and fails with a range error.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return seed;
    }
    if (value.is_number_unsigned()) return value.get<uint64_t>();
    if (value.is_number_integer() && value.get<int64_t>() >= 0) return static_cast<uint64_t>(value.get<int64_t>());
    return std::nullopt;
}

} // namespace

std::variant<std::optional<std::string>, BadRequest> ReadPlayerRequest(const std::string& body) {
    // A blank body is a valid request for a player without a name, though it is not JSON. A
    // missing "name" and a null one mean the same.
    if (body.find_first_not_of(" \t\r\n") == std::string::npos) return std::optional<std::string>();
    std::optional<json> parsed = Parse(body);
    if (!parsed) return BadRequest{"the body is not JSON"};
    if (!parsed->is_object()) return BadRequest{"the body is not a JSON object"};
    auto name = parsed->find("name");
    if (name == parsed->end() || name->is_null()) return std::optional<std::string>();
    if (!name->is_string()) return BadRequest{"\"name\" is not a string"};
    // Passed on as it came: cleaning the name is left to CleanName, which the caller runs.
    return std::optional<std::string>(name->get<std::string>());
}

std::variant<ScoreSubmission, BadRequest> ReadScoreRequest(const std::string& body) {
    std::optional<json> parsed = Parse(body);
    if (!parsed) return BadRequest{"the body is not JSON"};
    if (!parsed->is_object()) return BadRequest{"the body is not a JSON object"};
    const json& j = *parsed;
    ScoreSubmission s;
    // Gives a pointer into the parsed body, or null when the key is missing, so the pointers hold
    // only while parsed lives.
    auto field = [&](const json& object, const char* key) -> const json* {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    };
    const json* level = field(j, "level");
    const json* score = field(j, "score");
    const json* record = field(j, "record");
    // The upper limits keep the casts to int and int32_t below exact. Whether the level exists is
    // not asked here.
    const std::optional<int64_t> levelValue = level ? Whole(*level, 0, 1000000) : std::nullopt;
    const std::optional<int64_t> scoreValue = score ? Whole(*score, 0, std::numeric_limits<int32_t>::max()) : std::nullopt;
    if (!levelValue) return BadRequest{"\"level\" is not a level number"};
    if (!scoreValue) return BadRequest{"\"score\" is not a whole number from 0 to 2147483647"};
    if (!record || !record->is_object()) return BadRequest{"\"record\" is not an object"};
    s.record.level = static_cast<int>(*levelValue);
    s.score = static_cast<int32_t>(*scoreValue);

    const json* rules = field(*record, "rules");
    if (!rules || !rules->is_string() || rules->get_ref<const std::string&>().size() > kLongestRules)
        return BadRequest{"\"record.rules\" is not a rules version"};
    s.record.rules = rules->get<std::string>();
    const json* seed = field(*record, "seed");
    std::optional<uint64_t> seedValue = seed ? Seed(*seed) : std::nullopt;
    if (!seedValue) return BadRequest{"\"record.seed\" is not a whole number from 0 to 18446744073709551615"};
    s.record.seed = *seedValue;
    // Preferences may be left out or null, and both leave the list empty; every other field of the
    // record is required.
    if (const json* prefs = field(*record, "prefs"); prefs && !prefs->is_null()) {
        if (!prefs->is_object()) return BadRequest{"\"record.prefs\" is not an object"};
        if (prefs->size() > kMostPrefs) return BadRequest{"\"record.prefs\" has more than 64 entries"};
        // The parsed object holds each key once, the last value winning, and gives the keys in
        // sorted order, so prefs has no duplicates.
        for (const auto& [key, value] : prefs->items()) {
            if (key.empty() || key.size() > kLongestPrefKey)
                return BadRequest{"a key of \"record.prefs\" is empty or longer than 64 bytes"};
            std::optional<int64_t> v =
                Whole(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
            if (!v) return BadRequest{"a value of \"record.prefs\" is not a 32-bit whole number"};
            s.record.prefs.emplace_back(key, static_cast<int32_t>(*v));
        }
    }
    const json* script = field(*record, "script");
    if (!script || !script->is_string()) return BadRequest{"\"record.script\" is not a string"};
    s.record.script = script->get<std::string>();
    return s;
}

// The claimed score is not part of the text, so the same play with another score gives the same
// hash. Stored hashes were made from this exact layout: a change of keys or form would keep old
// plays from being recognised, and they could be counted again.
std::string PlayHash(const PlayRecord& record) {
    // nlohmann's objects keep their keys sorted: the same play gives the same text.
    json canonical = {{"level", record.level}, {"rules", record.rules}, {"seed", record.seed},
                      {"script", record.script}};
    // Starts as an object so that a play without preferences is written as {} and not as null.
    json prefs = json::object();
    for (const auto& [key, value] : record.prefs) prefs[key] = value;
    canonical["prefs"] = prefs;
    return Sha256Hex(canonical.dump());
}

} // namespace online
