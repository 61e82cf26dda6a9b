// What an SVG draws where. SDL2_image reads and flattens every shape of a picture each time it
// rasterises any part of it, so a band of a detailed picture (the how-to-play page: 113 KB of
// glyph outlines) cost as much as the whole: 23 ms a band, with its parse held by every worker
// at once. The index finds each element's box once; a band's text then keeps only the
// elements that reach into it. It never leaves out what it cannot place: an element it does
// not know, a style or filter, a transform it cannot read stays in, as does everything when
// the text cannot be read as an SVG.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdl {

// The attributes of a tag's inside (after its name) as name/value pairs, in order.
std::vector<std::pair<std::string, std::string>> SvgAttributes(std::string_view tag);
// The first `n` numbers of an attribute's value (separated by spaces or commas); false if there
// are fewer, or one is not finite.
bool SvgNumbers(const std::string& value, float* out, int n);

class SvgIndex {
public:
    // `contentBegin`: just past the root's opening tag.
    SvgIndex(const std::string& svg, size_t contentBegin);

    // Whether the content could be read; if not, Inside gives all of it.
    bool Valid() const { return valid; }
    // The root's content with every element that lies wholly outside the box (user units of
    // the root, origin top left) left out, then the rest of the text (the root's closing tag).
    std::string Inside(float x0, float y0, float x1, float y1) const;
    // Elements that a box can leave out (for tests and measurements).
    size_t Placed() const;

private:
    struct Box {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        bool everywhere = false;  // not placed: always kept
    };
    struct Node {
        size_t begin = 0, openEnd = 0, closeBegin = 0, end = 0;
        Box box;
        std::vector<size_t> children;  // of a group
        bool group = false;
    };
    // The elements of `list` (and of their groups) that reach into the box, as text.
    void Emit(const std::vector<size_t>& list, std::string& out, float x0, float y0, float x1, float y1) const;

    const std::string& svg;
    std::vector<Node> nodes;
    std::vector<size_t> top;  // the root's children
    size_t contentBegin = 0;
    size_t contentEnd = 0;    // where the root's closing tag begins
    bool valid = false;
    friend class SvgIndexBuilder;
};

} // namespace sdl
