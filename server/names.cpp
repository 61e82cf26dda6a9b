/*
 * Turns a name given as UTF-8 into the one form to keep, or says why it is refused. The text goes
 * to UTF-16, is normalised to NFC and split into code points, which are trimmed, counted and
 * checked one by one before being written back as UTF-8. Checking comes after normalising, so the
 * rules apply to exactly the text that is returned.
 */
#include "server/names.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <vector>

namespace online {

namespace {

// Bidirectional embeddings, overrides and isolates: a name could turn its neighbours round.
bool ReordersText(UChar32 c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

} // namespace

// Three outcomes: a fault with its message, an empty optional when nothing but white space was
// given, or the cleaned name.
std::variant<std::optional<std::string>, NameFault> CleanName(std::string_view text) {
    // At most four UTF-8 bytes a code point: anything longer is too long however it normalises.
    if (text.size() > static_cast<size_t>(kLongestName) * 4 * 4)
        return NameFault{"the name is longer than " + std::to_string(kLongestName) + " characters"};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // Only measures: with no room to write, ICU reports a buffer overflow for any non-empty text,
    // so just the two encoding errors count here. The status is reset afterwards because ICU calls
    // do nothing when handed a failed one.
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND)
        return NameFault{"the name is not valid UTF-8"};
    status = U_ZERO_ERROR;
    std::vector<UChar> utf16(static_cast<size_t>(length) + 1);
    u_strFromUTF8(utf16.data(), length + 1, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return NameFault{"the name is not valid UTF-8"};

    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    // NFC can make UTF-16 text at most three times as long, so 4 units get room for 13 with the
    // terminator. A failure to get the normaliser stays in the status and is caught by the same
    // check below.
    std::vector<UChar> normal(static_cast<size_t>(length) * 3 + 1);
    const int32_t normalLength =
        unorm2_normalize(nfc, utf16.data(), length, normal.data(), static_cast<int32_t>(normal.size()), &status);
    if (U_FAILURE(status)) return NameFault{"the name cannot be normalised"};

    // Code points, with the spaces at the ends left off.
    std::vector<UChar32> points;
    for (int32_t i = 0; i < normalLength;) {
        UChar32 c;
        // Moves i on by one unit, or by two for a surrogate pair, which is why the loop has no
        // step of its own.
        U16_NEXT(normal.data(), i, normalLength, c);
        points.push_back(c);
    }
    while (!points.empty() && u_isUWhiteSpace(points.back())) points.pop_back();
    size_t first = 0;
    while (first < points.size() && u_isUWhiteSpace(points[first])) ++first;
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first));
    if (points.empty()) return std::optional<std::string>();
    // Counts code points after composing and trimming: an e followed by U+0301 counts as one.
    if (points.size() > static_cast<size_t>(kLongestName))
        return NameFault{"the name is longer than " + std::to_string(kLongestName) + " characters"};
    for (UChar32 c : points) {
        const int8_t type = u_charType(c);
        if (type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR)
            return NameFault{"the name holds a control character or a line break"};
        if (ReordersText(c)) return NameFault{"the name holds a mark that reorders the text around it"};
        // The mask matches the last two code points of every plane, such as U+FFFE and U+1FFFF.
        if (type == U_UNASSIGNED || type == U_SURROGATE || (c & 0xFFFE) == 0xFFFE)
            return NameFault{"the name holds a code point that is not a character"};
    }

    std::vector<UChar> kept;
    for (UChar32 c : points) {
        if (U_IS_BMP(c)) {
            kept.push_back(static_cast<UChar>(c));
        } else {
            kept.push_back(U16_LEAD(c));
            kept.push_back(U16_TRAIL(c));
        }
    }
    // Three bytes a unit is enough: a BMP character takes at most three, and a surrogate pair
    // takes four of its six. The surplus is cut off below.
    std::string out(kept.size() * 3, '\0');
    int32_t outLength = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &outLength, kept.data(),
                static_cast<int32_t>(kept.size()), &status);
    if (U_FAILURE(status)) return NameFault{"the name cannot be written as UTF-8"};
    out.resize(static_cast<size_t>(outLength));
    return std::optional<std::string>(std::move(out));
}

} // namespace online
