// A small streaming JSON writer for traces and state lines: deterministic number formatting
// (shortest text that reads back to the same float) and proper string escaping.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text grows in one string while a stack remembers, for each open object or array, whether its
// next item is the first. Commas and colons follow from that, so callers only name keys and
// values: BeginObject, Field("a", 1), Field("b", 2), EndObject gives {"a":1,"b":2}. The caller
// must pair each Begin with its End and put a Key before each value in an object.
class JsonWriter {
public:
    JsonWriter& BeginObject() { Separate(); out += '{'; first.push_back(true); return *this; }
    JsonWriter& EndObject() { out += '}'; first.pop_back(); return *this; }
    JsonWriter& BeginArray() { Separate(); out += '['; first.push_back(true); return *this; }
    JsonWriter& EndArray() { out += ']'; first.pop_back(); return *this; }
    // The comma goes before the key; afterKey then tells the value that follows to write none of
    // its own.
    JsonWriter& Key(std::string_view k) {
        Separate();
        String(k);
        out += ':';
        afterKey = true;
        return *this;
    }
    JsonWriter& Value(std::string_view s) { Separate(); String(s); return *this; }
    // Without this overload a string literal would convert to bool, which C++ prefers over the
    // conversion to string_view, and be written as true.
    JsonWriter& Value(const char* s) { return Value(std::string_view(s)); }
    JsonWriter& Value(const std::string& s) { return Value(std::string_view(s)); }
    JsonWriter& Value(bool b) { Separate(); out += b ? "true" : "false"; return *this; }
    JsonWriter& Value(int32_t v) { return Integer(v); }
    JsonWriter& Value(int64_t v) { return Integer(v); }
    JsonWriter& Value(uint64_t v) { return Integer(v); }
    // Shortest text that reads back to the same value; NaN and infinities become null.
    JsonWriter& Value(float v) { return Real(v); }
    JsonWriter& Value(double v) { return Real(v); }
    // A fixed number of decimals (times in the trace).
    JsonWriter& Fixed(double v, int decimals) {
        Separate();
        char buf[48];
        // Trailing zeros are kept: 1.5 with 3 decimals gives 1.500.
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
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
    // Stays a template so that a float is formatted as a float: 0.1f gives 0.1, while widened to
    // double first it would give 0.10000000149011612.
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
    // Runs before each key and value. A value right after its key needs no comma, nor does
    // anything at the top level or the first item of a container.
    void Separate() {
        if (afterKey) { afterKey = false; return; }
        if (first.empty()) return;
        if (!first.back()) out += ',';
        first.back() = false;
    }
    void String(std::string_view s) {
        out += '"';
        for (unsigned char c : s) {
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
    // One entry per open object or array, innermost last; true until its first item is written.
    std::vector<bool> first;
    bool afterKey = false;
};
