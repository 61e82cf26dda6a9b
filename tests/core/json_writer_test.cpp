// Every line the writer makes is JSON: times of any size come out whole (never the bytes of a
// buffer that was too small), and text that is not UTF-8 has each bad byte replaced by U+FFFD.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/json_writer.h"

namespace {

std::string FixedText(double v) {
    JsonWriter w;
    w.Fixed(v, 3);
    return w.str();
}

std::string StringText(const std::string& s) {
    JsonWriter w;
    w.Value(s);
    return w.str();
}

TEST(JsonWriter, FixedWritesEveryFiniteTimeWholeAndTheRestAsNull) {
    EXPECT_EQ(FixedText(0.5), "0.500");
    EXPECT_EQ(FixedText(1e44), "100000000000000008821361405306422640701865984.000")
        << "the first size past the old buffer";
    const std::string largest = FixedText(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 309u + 4u);
    EXPECT_EQ(largest.substr(0, 6), "179769");
    EXPECT_EQ(FixedText(-std::numeric_limits<double>::max()).size(), 314u);
    EXPECT_EQ(FixedText(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(FixedText(std::nan("")), "null");
}

TEST(JsonWriter, TextThatIsNotUtf8HasEachBadByteReplaced) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xA8", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xA8\""},  // kept
        {"\xFF", "\"" + replacement + "\""},
        {"a\xC3", "\"a" + replacement + "\""},                              // cut short at the end
        {"\xC3(", "\"" + replacement + "(\""},                              // no continuation
        {"\xC0\xAF", "\"" + replacement + replacement + "\""},              // overlong
        {"\xED\xA0\x80", "\"" + replacement + replacement + replacement + "\""},  // a surrogate
        {"\xF4\x90\x80\x80", "\"" + replacement + replacement + replacement + replacement + "\""},  // past U+10FFFF
        {"\x80q\"", "\"" + replacement + "q\\\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringText(c.in), c.out) << c.in;
    JsonWriter keyed;
    keyed.BeginObject().Field("\xFE", 1).EndObject();
    EXPECT_EQ(keyed.str(), "{\"" + replacement + "\":1}");
}

} // namespace
