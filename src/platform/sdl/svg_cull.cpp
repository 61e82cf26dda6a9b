/*
 * Cuts an SVG text down to the elements that can show inside a rectangle. The SvgIndex constructor
 * finds how far strokes may reach, then SvgIndexBuilder walks the tags once and records for each
 * element its byte range and its box in the picture's units. Inside and Emit later copy the ranges
 * whose boxes meet the rectangle, with the tags of the groups around them. Doubt is settled
 * towards drawing too much: an element that cannot be placed counts as being everywhere, and a
 * picture that cannot be indexed is returned whole. The helpers report such doubt by returning
 * false.
 */
#include "platform/sdl/svg_cull.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "view/affine.h"

namespace sdl {

using view::Affine;
namespace {

// The cast matters: isspace is undefined for a negative char, which a byte of UTF-8 text can be.
bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads `n` numbers separated by spaces or commas; false if there are fewer.
bool ReadNumbers(const char*& p, float* out, int n) {
    // Leaves p just after the last number read. The text must end in a zero byte, as strtof and
    // the skipping loop rely on it.
    for (int k = 0; k < n; ++k) {
        while (Space(*p) || *p == ',') ++p;
        char* end = nullptr;
        // strtof stops where a number can no longer go on, so unseparated ones work: 10-5 reads as
        // 10 and -5.
        out[k] = std::strtof(p, &end);
        // Nothing read, or a value such as inf, nan or 1e99 that does not fit a finite float.
        if (end == p || !std::isfinite(out[k])) return false;
        p = end;
    }
    return true;
}

// `transform="..."`: its functions composed left to right; false for one it cannot read.
bool ParseTransform(const std::string& text, Affine& out) {
    out = {};
    const char* p = text.c_str();
    for (;;) {
        while (Space(*p) || *p == ',') ++p;
        // Text with no functions in it gives the identity.
        if (!*p) return true;
        const char* name = p;
        while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
        const std::string fn(name, p);
        while (Space(*p)) ++p;
        if (*p != '(') return false;
        ++p;
        // Zeros stand in for left-out arguments: rotate with one argument turns about 0,0.
        float a[6] = {0, 0, 0, 0, 0, 0};
        int n = 0;
        for (;;) {
            while (Space(*p) || *p == ',') ++p;
            if (*p == ')') break;
            // A seventh argument is refused before it could be written past the array.
            if (n == 6 || !ReadNumbers(p, &a[n], 1)) return false;
            ++n;
        }
        ++p;
        Affine t;
        if (fn == "translate" && (n == 1 || n == 2)) {
            t = Affine::Translation(a[0], n == 2 ? a[1] : 0);
        } else if (fn == "scale" && (n == 1 || n == 2)) {
            // One argument scales both axes alike.
            t = {a[0], 0, 0, n == 2 ? a[1] : a[0], 0, 0};
        } else if (fn == "rotate" && (n == 1 || n == 3)) {
            // Read from right to left: the centre is moved to the origin, the turn is made, and
            // the centre is moved back.
            t = Affine::Translation(a[1], a[2]) * Affine::RotationDegrees(a[0]) * Affine::Translation(-a[1], -a[2]);
        } else if (fn == "matrix" && n == 6) {
            t = {a[0], a[2], a[1], a[3], a[4], a[5]};  // SVG's (a b c d e f) is column by column
        } else if (fn == "skewX" && n == 1) {
            // x grows by y times the tangent, so skewX(45) takes the point 0,10 to about 10,10.
            t = {1, std::tan(a[0] * engine::kDeg2Rad), 0, 1, 0, 0};
        } else if (fn == "skewY" && n == 1) {
            t = {1, 0, std::tan(a[0] * engine::kDeg2Rad), 1, 0, 0};
        } else {
            return false;
        }
        // The function written last acts on a point first: translate(10) scale(2) takes x = 3 to
        // 16.
        out = out * t;
    }
}

// Starts inside out, so the first point added sets both corners. A single point or a flat line is
// not empty, though its area is zero.
struct Extent {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool Empty() const { return x0 > x1; }
};

// Every point a path's outline can reach lies in the box of its end and control points (a
// curve stays within the hull of its control points); an arc, within twice its radius of where
// it starts.
bool PathExtent(const std::string& d, Extent& e) {
    const char* p = d.c_str();
    // cmd stays in force until another letter comes, so L 1 2 3 4 goes round the loop twice.
    // previous is its upper-case form and tells T and S whether there is a control point to
    // mirror.
    char cmd = 0, previous = 0;
    float x = 0, y = 0, startX = 0, startY = 0, controlX = 0, controlY = 0;
    for (;;) {
        while (Space(*p) || *p == ',') ++p;
        if (!*p) return true;
        if (std::isalpha(static_cast<unsigned char>(*p))) {
            cmd = *p++;
            if (cmd == 'Z' || cmd == 'z') {
                // Closing returns to the start of the subpath, from which a relative command would
                // go on.
                x = startX;
                y = startY;
                previous = 'Z';
                continue;
            }
        } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
            // Numbers before any command, or straight after a close, which takes none.
            return false;
        }
        const bool relative = std::islower(static_cast<unsigned char>(cmd)) != 0;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        // How many numbers one round of each command takes; a letter that is not a path command
        // gets 0 and is refused.
        const int n = c == 'M' || c == 'L' || c == 'T' ? 2 : c == 'H' || c == 'V' ? 1 : c == 'Q' || c == 'S' ? 4 : c == 'C' ? 6 : c == 'A' ? 7 : 0;
        if (n == 0) return false;
        float a[7];
        for (int k = 0; k < n; ++k) {
            if (c == 'A' && (k == 3 || k == 4)) {  // a flag: one digit, maybe unseparated
                while (Space(*p) || *p == ',') ++p;
                // strtof would take 0110 as the number 110; read digit by digit it is the flags 0
                // and 1, then an end x of 10.
                if (*p != '0' && *p != '1') return false;
                a[k] = static_cast<float>(*p++ - '0');
            } else if (!ReadNumbers(p, &a[k], 1)) {
                return false;
            }
        }
        const float ox = relative ? x : 0, oy = relative ? y : 0;
        switch (c) {
        case 'M':
            x = startX = a[0] + ox;
            y = startY = a[1] + oy;
            e.Add(x, y);
            cmd = relative ? 'l' : 'L';  // more pairs after a move are lines
            break;
        case 'L':
            x = a[0] + ox;
            y = a[1] + oy;
            e.Add(x, y);
            break;
        case 'H':
            x = a[0] + ox;
            e.Add(x, y);
            break;
        case 'V':
            y = a[0] + oy;
            e.Add(x, y);
            break;
        case 'Q':
        case 'T':
            if (c == 'Q') {
                controlX = a[0] + ox;
                controlY = a[1] + oy;
            } else if (previous == 'Q' || previous == 'T') {
                // T mirrors the last control point through the current one: from 10,0 with a
                // control at 5,5 the new one is 15,-5. The result is kept, so a run of T commands
                // goes on mirroring.
                controlX = 2 * x - controlX;
                controlY = 2 * y - controlY;
            } else {
                // Without a quadratic curve before it, T's control point is the current point,
                // which makes it a straight line.
                controlX = x;
                controlY = y;
            }
            e.Add(controlX, controlY);
            // The end point is the last pair, which holds for T with 2 numbers and for Q with 4.
            x = a[n - 2] + ox;
            y = a[n - 1] + oy;
            e.Add(x, y);
            break;
        case 'C':
        case 'S':
            if (c == 'C') {
                e.Add(a[0] + ox, a[1] + oy);
            } else if (previous == 'C' || previous == 'S') {
                // This must use the old control point, so it comes before the assignment below.
                // With no cubic curve before it, the first control is the current point and adds
                // nothing new.
                e.Add(2 * x - controlX, 2 * y - controlY);
            }
            // The second control point is kept for a following S: numbers 2 and 3 of a C, 0 and 1
            // of an S.
            controlX = a[n - 4] + ox;
            controlY = a[n - 3] + oy;
            e.Add(controlX, controlY);
            x = a[n - 2] + ox;
            y = a[n - 1] + oy;
            e.Add(x, y);
            break;
        case 'A': {
            const float endX = a[5] + ox, endY = a[6] + oy;
            const float rx = std::fabs(a[0]), ry = std::fabs(a[1]);
            // An arc with a zero radius is a straight line, which the end point below covers.
            if (rx > 0 && ry > 0) {
                // Radii too small to join the ends grow until they do.
                const float phi = a[2] * engine::kDeg2Rad;
                const float dx = (x - endX) / 2, dy = (y - endY) / 2;
                const float px = std::cos(phi) * dx + std::sin(phi) * dy;
                const float py = -std::sin(phi) * dx + std::cos(phi) * dy;
                // Half the chord, turned into the ellipse's own axes, is compared with the radii.
                // From 0,0 to 10,0 with radii of 2 the sum is 25 / 4 = 6.25, so they grow 2.5
                // times to 5 and the reach is 10.
                const float grow = std::sqrt(std::max(1.0f, px * px / (rx * rx) + py * py / (ry * ry)));
                const float reach = 2 * std::max(rx, ry) * grow;
                e.Add(x - reach, y - reach);
                e.Add(x + reach, y + reach);
            }
            x = endX;
            y = endY;
            e.Add(x, y);
            break;
        }
        }
        // Set from c and not from cmd, which a move has already changed to a line.
        previous = c;
    }
}

// The box an element of a known shape covers in its own units, without its stroke.
bool ShapeExtent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attributes, Extent& e) {
    auto number = [&](const char* key, float fallback) {
        for (const auto& [k, v] : attributes)
            if (k == key) {
                const char* p = v.c_str();
                float f = 0;
                // NaN marks an attribute that is there but unreadable, as against a missing one,
                // which gives the fallback. ReadNumbers accepts finite values only, so the two
                // cannot be confused.
                return ReadNumbers(p, &f, 1) ? f : std::nanf("");
            }
        return fallback;
    };
    if (name == "path") {
        for (const auto& [k, v] : attributes)
            if (k == "d") return PathExtent(v, e);
        return true;  // draws nothing
    }
    if (name == "rect") {
        const float x = number("x", 0), y = number("y", 0), w = number("width", 0), h = number("height", 0);
        // One NaN makes the whole sum NaN, so a single test covers the four values.
        if (std::isnan(x + y + w + h)) return false;
        e.Add(x, y);
        e.Add(x + w, y + h);
        return true;
    }
    if (name == "circle" || name == "ellipse") {
        const float cx = number("cx", 0), cy = number("cy", 0);
        const float rx = name == "circle" ? number("r", 0) : number("rx", 0);
        const float ry = name == "circle" ? rx : number("ry", 0);
        if (std::isnan(cx + cy + rx + ry)) return false;
        e.Add(cx - std::fabs(rx), cy - std::fabs(ry));
        e.Add(cx + std::fabs(rx), cy + std::fabs(ry));
        return true;
    }
    if (name == "line") {
        const float x1 = number("x1", 0), y1 = number("y1", 0), x2 = number("x2", 0), y2 = number("y2", 0);
        if (std::isnan(x1 + y1 + x2 + y2)) return false;
        e.Add(x1, y1);
        e.Add(x2, y2);
        return true;
    }
    if (name == "polygon" || name == "polyline") {
        for (const auto& [k, v] : attributes)
            if (k == "points") {
                const char* p = v.c_str();
                float xy[2];
                for (;;) {
                    while (Space(*p) || *p == ',') ++p;
                    if (!*p) return true;
                    // A lone last coordinate fails here, and the element then counts as being
                    // everywhere.
                    if (!ReadNumbers(p, xy, 2)) return false;
                    e.Add(xy[0], xy[1]);
                }
            }
        return true;
    }
    // Elements of other kinds, text for example, have no box that could be worked out here.
    return false;
}

// Where the tag that begins at `from` ends (its '>'), quotes respected.
size_t TagEnd(const std::string& s, size_t from) {
    // Holds the quote mark that is open, or 0. In d="a>b" the bracket is passed over, and an
    // apostrophe within double quotes closes nothing.
    char quote = 0;
    for (size_t i = from; i < s.size(); ++i) {
        if (quote) {
            if (s[i] == quote) quote = 0;
        } else if (s[i] == '"' || s[i] == '\'') {
            quote = s[i];
        } else if (s[i] == '>') {
            return i;
        }
    }
    return std::string::npos;
}

} // namespace

// Text after the first n numbers is not looked at.
bool SvgNumbers(const std::string& value, float* out, int n) {
    const char* p = value.c_str();
    return ReadNumbers(p, out, n);
}

std::vector<std::pair<std::string, std::string>> SvgAttributes(std::string_view tag) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && Space(tag[i])) ++i;
        const size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !Space(tag[i]) && tag[i] != '/') ++i;
        std::string name(tag.substr(nameStart, i - nameStart));
        while (i < tag.size() && Space(tag[i])) ++i;
        // A name without a value is dropped. If nothing was read, as at a lone slash, one
        // character is skipped so that the loop still moves on.
        if (i >= tag.size() || tag[i] != '=') {
            if (name.empty()) ++i;
            continue;
        }
        ++i;
        while (i < tag.size() && Space(tag[i])) ++i;
        if (i >= tag.size()) break;
        const char quote = tag[i];
        // An unquoted or unclosed value ends the reading; the attributes found so far are kept.
        // Values are copied as they stand, with no entities decoded.
        if (quote != '"' && quote != '\'') break;
        const size_t close = tag.find(quote, i + 1);
        if (close == std::string_view::npos) break;
        out.emplace_back(std::move(name), std::string(tag.substr(i + 1, close - i - 1)));
        i = close + 1;
    }
    return out;
}

// Walks the content with a stack of its own, not the call stack: an artist's picture may nest
// groups as deep as it likes (50,000 levels overflowed a recursive walk).
class SvgIndexBuilder {
public:
    SvgIndexBuilder(SvgIndex& index, float pad) : index(index), s(index.svg), pad(pad) {}

    // The elements from `i` up to their parent's closing tag (left at `i`), as nodes.
    bool Children(size_t& i, std::vector<size_t>& out) {
        std::vector<Open> open;  // the elements whose content is being read, innermost last
        for (;;) {
            // Text between tags is passed over and gets no node.
            i = s.find('<', i);
            if (i == std::string::npos) return false;
            if (s.compare(i, 2, "</") == 0) {
                // With nothing open, this closing tag belongs to the parent, so i is left pointing
                // at it for the caller to check.
                if (open.empty()) return true;
                const size_t end = s.find('>', i);
                if (end == std::string::npos) return false;
                Open element = std::move(open.back());
                open.pop_back();
                index.nodes[element.at].closeBegin = i;
                index.nodes[element.at].end = end + 1;
                i = end + 1;
                // Elements close innermost first, so the children's boxes are ready when their
                // group is placed.
                Place(element);
                (open.empty() ? out : open.back().children).push_back(element.at);
                continue;
            }
            // Skipped as a whole, since a bracket inside a comment or CDATA does not begin a tag.
            // Both end marks are three characters long, hence the step of 3.
            if (s.compare(i, 4, "<!--") == 0 || s.compare(i, 9, "<![CDATA[") == 0) {
                const bool comment = s[i + 2] == '-';
                i = s.find(comment ? "-->" : "]]>", i);
                if (i == std::string::npos) return false;
                i += 3;
                continue;
            }
            if (s.compare(i, 2, "<?") == 0 || s.compare(i, 2, "<!") == 0) {
                i = s.find('>', i);
                if (i == std::string::npos) return false;
                ++i;
                continue;
            }
            size_t nameEnd = i + 1;
            while (nameEnd < s.size() && !Space(s[nameEnd]) && s[nameEnd] != '>' && s[nameEnd] != '/') ++nameEnd;
            Open element;
            element.name = s.substr(i + 1, nameEnd - i - 1);
            const size_t close = TagEnd(s, nameEnd);
            if (element.name.empty() || close == std::string::npos) return false;
            // The slash before the bracket is cut from the text handed to SvgAttributes.
            const bool selfClosing = s[close - 1] == '/';
            element.attributes =
                SvgAttributes(std::string_view(s).substr(nameEnd, close - nameEnd - (selfClosing ? 1 : 0)));
            // Its own units, and whether anything about it reaches beyond its shape.
            const Affine m = open.empty() ? Affine{} : open.back().local;
            // Starts from the parent's units, so local leads straight to the picture's units
            // however deep the element lies.
            element.local = m;
            for (const auto& [k, v] : element.attributes) {
                Affine t;
                if (k == "transform") {
                    if (ParseTransform(v, t))
                        element.local = m * t;
                    else
                        element.placeable = false;
                } else if (k == "filter" || k == "style" || k.rfind("marker", 0) == 0) {
                    element.placeable = false;
                }
            }
            // Elements are referred to by index, because nodes grows during the walk and pointers
            // into it would not last.
            element.at = index.nodes.size();
            index.nodes.push_back({});
            index.nodes[element.at].begin = i;
            index.nodes[element.at].openEnd = close + 1;
            i = close + 1;
            if (!selfClosing) {
                open.push_back(std::move(element));
                continue;
            }
            // With no content, the closing part is empty and the element ends with its own tag.
            index.nodes[element.at].closeBegin = index.nodes[element.at].end = close + 1;
            Place(element);
            (open.empty() ? out : open.back().children).push_back(element.at);
        }
    }

private:
    // An element read up to its opening tag's end, its content still to come.
    struct Open {
        size_t at = 0;  // its node
        std::string name;
        std::vector<std::pair<std::string, std::string>> attributes;
        Affine local;
        bool placeable = true;
        std::vector<size_t> children;
    };

    // The box of an element whose content has been read.
    void Place(Open& element) {
        SvgIndex::Node& node = index.nodes[element.at];
        if (!element.placeable) {
            // Not marked as a group, so Emit copies it whole with its content, and the boxes of
            // its children play no part.
            node.box.everywhere = true;
        } else if (element.name == "g") {
            node.group = true;
            // The children's boxes are already in the picture's units, so they are joined without
            // applying the group's transform again. One child that is everywhere makes the group
            // so too.
            for (size_t child : element.children) {
                const SvgIndex::Box& b = index.nodes[child].box;
                node.box.everywhere = node.box.everywhere || b.everywhere;
                node.box.x0 = std::min(node.box.x0, b.x0);
                node.box.y0 = std::min(node.box.y0, b.y0);
                node.box.x1 = std::max(node.box.x1, b.x1);
                node.box.y1 = std::max(node.box.y1, b.y1);
            }
            node.children = std::move(element.children);
        } else if (Extent e; element.children.empty() && ShapeExtent(element.name, element.attributes, e)) {
            // A shape that draws nothing adds no corners to its box.
            if (!e.Empty()) {
                // Its stroke, joins and caps reach out by at most this much.
                const float corners[4][2] = {
                    {e.x0 - pad, e.y0 - pad}, {e.x1 + pad, e.y0 - pad}, {e.x0 - pad, e.y1 + pad}, {e.x1 + pad, e.y1 + pad}};
                // All four corners are needed, since a turn can make any of them the outermost.
                // The padding is added before the transform because the stroke is scaled along
                // with the shape.
                for (const auto& c : corners) {
                    const engine::Vector2 q = element.local.Apply({c[0], c[1]});
                    node.box.x0 = std::min(node.box.x0, q.x);
                    node.box.y0 = std::min(node.box.y0, q.y);
                    node.box.x1 = std::max(node.box.x1, q.x);
                    node.box.y1 = std::max(node.box.y1, q.y);
                }
            }
        } else {
            // An unknown element, a shape with unreadable numbers, or one with children of its
            // own, which might change how it is drawn.
            node.box.everywhere = true;
        }
    }

    SvgIndex& index;
    const std::string& s;
    const float pad;
};

SvgIndex::SvgIndex(const std::string& text, size_t contentBegin) : svg(text), contentBegin(contentBegin) {
    // Style sheets and percentages can set what the attributes do not show, and a reference
    // (<use href>) can draw an element somewhere else than it stands: such a picture is always
    // made whole.
    if (contentBegin > svg.size() || svg.find("style", contentBegin) != std::string::npos ||
        svg.find("href", contentBegin) != std::string::npos)
        return;
    // The widest stroke anywhere, as far as its miters may reach (4 half-widths unless a
    // limit says more), plus a unit for the edge's smoothing.
    float widest = 1, miter = 4;
    // Each key is paired with the running maximum it raises, which starts at the value used when
    // the attribute does not appear.
    for (auto [key, most] : {std::pair{"stroke-width=", &widest}, std::pair{"stroke-miterlimit=", &miter}}) {
        for (size_t at = svg.find(key, contentBegin); at != std::string::npos; at = svg.find(key, at + 1)) {
            const size_t open = at + std::char_traits<char>::length(key);
            // The early returns in this loop leave valid unset, so a width that cannot be read
            // makes the picture be drawn whole instead of with too small a padding.
            if (open >= svg.size() || (svg[open] != '"' && svg[open] != '\'')) return;
            const size_t close = svg.find(svg[open], open + 1);
            if (close == std::string::npos) return;
            const std::string value = svg.substr(open + 1, close - open - 1);
            const char* p = value.c_str();
            float v = 0;
            if (value.find('%') != std::string::npos || !ReadNumbers(p, &v, 1)) return;
            *most = std::max(*most, std::fabs(v));
        }
    }
    // A widest stroke of 3 with a miter of 4 gives 3 * 4 / 2 + 1 = 7.
    SvgIndexBuilder builder(*this, widest * miter / 2 + 1);
    size_t i = contentBegin;
    // The walk has to end exactly at the closing svg tag. Anything else means the tags do not
    // balance, and the half-built nodes are dropped.
    if (!builder.Children(i, top) || svg.compare(i, 5, "</svg") != 0) {
        nodes.clear();
        top.clear();
        return;
    }
    contentEnd = i;
    valid = true;
}

void SvgIndex::Emit(const std::vector<size_t>& list, std::string& out, float x0, float y0, float x1, float y1) const {
    // Groups entered and how many of their children are done, on a stack of its own.
    std::vector<std::pair<const Node*, size_t>> open;
    auto enter = [&](const Node& node) {
        const Box& b = node.box;
        // The comparisons are strict, so a box that just touches the rectangle is kept.
        if (!b.everywhere && (b.x1 < x0 || b.x0 > x1 || b.y1 < y0 || b.y0 > y1)) return;
        if (!node.group) {
            out.append(svg, node.begin, node.end - node.begin);
            return;
        }
        // The group's own tag carries the transform and paint its children inherit, so it is
        // written before them and its closing tag once they are done.
        out.append(svg, node.begin, node.openEnd - node.begin);
        open.emplace_back(&node, 0);
    };
    for (size_t n : list) {
        enter(nodes[n]);
        while (!open.empty()) {
            auto& [group, done] = open.back();
            if (done < group->children.size()) {
                // done goes up before enter runs, because entering a group may reallocate the
                // stack and leave these references dangling. They are not used again after the
                // call.
                enter(nodes[group->children[done++]]);
                continue;
            }
            out.append(svg, group->closeBegin, group->end - group->closeBegin);
            open.pop_back();
        }
    }
}

std::string SvgIndex::Inside(float x0, float y0, float x1, float y1) const {
    // The length test matters because substr throws if its start lies beyond the end.
    if (!valid) return contentBegin < svg.size() ? svg.substr(contentBegin) : std::string();
    std::string out;
    Emit(top, out, x0, y0, x1, y1);
    // Adds the closing svg tag and what follows it. Text before contentBegin is not part of the
    // result.
    out.append(svg, contentEnd, std::string::npos);
    return out;
}

size_t SvgIndex::Placed() const {
    // Groups count as well as shapes; a picture that could not be indexed has no nodes and gives
    // 0.
    return static_cast<size_t>(std::count_if(nodes.begin(), nodes.end(), [](const Node& n) { return !n.box.everywhere; }));
}

} // namespace sdl
