// The service's secrets: random tokens and ids, and the SHA-256 they are known by.
#pragma once
#include <string>
#include <string_view>

namespace online {

/// `bytes` random bytes from the system's generator, as lowercase hex.
std::string RandomHex(size_t bytes);
/// SHA-256 of `data`, as lowercase hex.
std::string Sha256Hex(std::string_view data);

} // namespace online
