// A small streaming JSON writer for traces and state lines: deterministic number formatting
// (shortest text that reads back to the same float) and proper string escaping. Text that is not
// UTF-8 (a stored key, a message from SQLite) has each bad byte replaced by U+FFFD, so every
// line stays JSON.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    JsonWriter& BeginObject() { Separate(); out += '{'; first.push_back(true); return *this; }
    JsonWriter& EndObject() { out += '}'; first.pop_back(); return *this; }
    JsonWriter& BeginArray() { Separate(); out += '['; first.push_back(true); return *this; }
    JsonWriter& EndArray() { out += ']'; first.pop_back(); return *this; }
    JsonWriter& Key(std::string_view k) {
        Separate();
        String(k);
        out += ':';
        afterKey = true;
        return *this;
    }
    JsonWriter& Value(std::string_view s) { Separate(); String(s); return *this; }
    JsonWriter& Value(const char* s) { return Value(std::string_view(s)); }
    JsonWriter& Value(const std::string& s) { return Value(std::string_view(s)); }
    JsonWriter& Value(bool b) { Separate(); out += b ? "true" : "false"; return *this; }
    JsonWriter& Value(int32_t v) { return Integer(v); }
    JsonWriter& Value(int64_t v) { return Integer(v); }
    JsonWriter& Value(uint64_t v) { return Integer(v); }
    // Shortest text that reads back to the same value; NaN and infinities become null.
    JsonWriter& Value(float v) { return Real(v); }
    JsonWriter& Value(double v) { return Real(v); }
    // A fixed number of decimals (times in the trace), up to 17; NaN and infinities become null.
    JsonWriter& Fixed(double v, int decimals) {
        Separate();
        // The largest double has 309 digits before the point.
        char buf[340];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals < 0 ? 0 : decimals > 17 ? 17 : decimals);
        if (!std::isfinite(v) || r.ec != std::errc()) {
            out += "null";
            return *this;
        }
        out.append(buf, r.ptr);
        return *this;
    }
    JsonWriter& Null() { Separate(); out += "null"; return *this; }
    template <class T>
    JsonWriter& Field(std::string_view k, const T& v) { Key(k); return Value(v); }

    const std::string& str() const { return out; }
    // Moves the text out, so call it last, once the outermost object or array is closed.
    std::string Take() { return std::move(out); }

private:
    template <class T>
    JsonWriter& Real(T v) {
        Separate();
        if (!std::isfinite(v)) { out += "null"; return *this; }
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
        return *this;
    }
    template <class T>
    JsonWriter& Integer(T v) {
        Separate();
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
        return *this;
    }
    void Separate() {
        if (afterKey) { afterKey = false; return; }
        if (first.empty()) return;
        if (!first.back()) out += ',';
        first.back() = false;
    }
    // The length of the well-formed UTF-8 sequence of two or more bytes at `i`, else 0.
    static size_t Utf8Sequence(std::string_view s, size_t i) {
        const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char c = at(i);
        size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) n = 2;
        else if (c >= 0xE0 && c <= 0xEF) { n = 3; lo = c == 0xE0 ? 0xA0 : 0x80; hi = c == 0xED ? 0x9F : 0xBF; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 4; lo = c == 0xF0 ? 0x90 : 0x80; hi = c == 0xF4 ? 0x8F : 0xBF; }
        if (n == 0 || i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
        for (size_t k = 2; k < n; ++k)
            if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
        return n;
    }
    void String(std::string_view s) {
        out += '"';
        for (size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80) {
                const size_t n = Utf8Sequence(s, i);
                if (n == 0) {
                    out += "\xEF\xBF\xBD";  // U+FFFD for the byte that starts no sequence
                } else {
                    out.append(s.substr(i, n));
                    i += n - 1;
                }
                continue;
            }
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
            }
        }
        out += '"';
    }
    std::string out;
    std::vector<bool> first;
    bool afterKey = false;
};
