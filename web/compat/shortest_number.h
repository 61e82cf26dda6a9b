// The shortest text that reads back to a float or double, laid out as std::to_chars lays it
// out, made from the C library alone: the browser build's C++ library has no floating-point
// to_chars (web/compat/charconv puts this in its place), and a trace or record the page writes
// must be the very bytes the desktop writes. Plain C++ so that the desktop's tests can hold it
// against its own to_chars.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sp_shortest {

// Writes the text of `value` into out (size bytes): the fewest significant digits (up to `most`)
// that read back to it — the C library's printf rounds correctly, so its p digits are the nearest
// p digits — laid out fixed or scientific, whichever is shorter, fixed on a tie. Its length, or
// -1 when it does not fit.
template <class T>
inline int Format(char* out, size_t size, T value, int most) {
    char buf[64];
    int n = 0;
    if (value != value || value - value != 0) {  // NaN and infinities, as to_chars spells them
        n = std::snprintf(out, size, "%s%s", std::signbit(value) ? "-" : "",
                          value != value ? "nan" : "inf");
    } else if (value == 0) {
        n = std::snprintf(out, size, "%s", std::signbit(value) ? "-0" : "0");
    } else {
        int precision = 1;
        for (; precision <= most; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
            T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buf, nullptr))
                                                : static_cast<T>(std::strtod(buf, nullptr));
            if (back == value) break;
        }
        // buf is [-]d[.ddd]e(+|-)XX: its digits and its exponent.
        const char* p = buf;
        const bool negative = *p == '-';
        if (negative) ++p;
        std::string digits;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        const int exponent = std::atoi(p + 1);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int count = static_cast<int>(digits.size());
        std::string fixed = negative ? "-" : "";
        if (exponent >= 0) {
            if (count <= exponent + 1) {
                // A whole number: as many characters either way, and the exact digits are the
                // nearest (to_chars writes 974988864 for that float, not 974988860).
                char whole[400];
                std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value < 0 ? -value : value));
                fixed += whole;
            } else {
                fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                         digits.substr(static_cast<size_t>(exponent + 1));
            }
        } else {
            fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        std::string scientific = negative ? "-" : "";
        scientific += digits.substr(0, 1);
        if (count > 1) scientific += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        scientific += tail;
        const std::string& shorter = scientific.size() < fixed.size() ? scientific : fixed;
        n = static_cast<int>(shorter.size());
        if (static_cast<size_t>(n) >= size) return -1;
        std::memcpy(out, shorter.data(), shorter.size());
    }
    return n;
}

} // namespace sp_shortest
