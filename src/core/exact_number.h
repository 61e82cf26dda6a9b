// The shortest text that reads back to the same double: script times must land on the very
// frame, and messages quote the very value.
#pragma once
#include <charconv>
#include <string>

inline std::string ExactNumber(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
