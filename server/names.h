// A player's name as the boards show it: valid UTF-8, in Unicode NFC (names that look alike are
// the same bytes), without spaces at its ends, without control characters, line breaks or the
// marks that reorder the text around them, and at most kLongestName code points.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace online {

inline constexpr int kLongestName = 24;

struct NameFault {
    std::string reason;
};

/// The name to store, normalised; nullopt for an empty name (the player goes unnamed).
std::variant<std::optional<std::string>, NameFault> CleanName(std::string_view text);

} // namespace online
