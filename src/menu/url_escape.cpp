// Percent-escaping for URLs.
#include "menu/url_escape.h"

namespace {
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}
} // namespace

std::string EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes above 127 positive, so c >> 4 stays within 0 to 15 as an index
    // into kHex. A two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string EscapeURLWithSpacesAsPercent20(std::string_view text) {
    // After EscapeURL a "+" can only stand for a space: "a+b c" becomes "a%2Bb+c", then
    // "a%2Bb%20c".
    std::string escaped = EscapeURL(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}
