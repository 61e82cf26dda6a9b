// Checks for the command line's numbers, made on the text before CLI11 converts it: CLI11 alone
// takes "-1" for an unsigned option as its largest value, reads hexadecimal, and lets NaN
// through a range.
#pragma once
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

// A whole number in decimal digits, from `lowest` to `highest`.
inline CLI::Validator WholeNumber(uint64_t lowest, uint64_t highest) {
    const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
    return CLI::Validator(
        [lowest, highest, range](std::string& text) -> std::string {
            uint64_t value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lowest ||
                value > highest)
                return "expected a whole number from " + range + ", not " + text;
            return "";
        },
        "INT in [" + range + "]");
}

// A finite number from `lowest` to `highest`.
inline CLI::Validator FiniteNumber(double lowest, double highest, const std::string& range) {
    return CLI::Validator(
        [lowest, highest, range](std::string& text) -> std::string {
            double value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
                value < lowest || value > highest)
                return "expected a number from " + range + ", not " + text;
            return "";
        },
        "NUMBER in [" + range + "]");
}
