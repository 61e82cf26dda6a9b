// Bytes as a picture an artist put in assets/ (wrapped in a root tag unless they begin with
// one): our part of an SVG's load path, the index and a band's text, never crashes or overflows
// the stack however the elements nest, and a band's text keeps the root's closing part and is
// never longer than the content it is cut from. SDL_image's own parser is not fuzzed here: it
// crashed now and then inside the library on malformed gradients, in a way that one input alone
// does not repeat, which no change of ours can mend and which would make every fuzz run a lottery.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/svg_cull.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string svg(reinterpret_cast<const char*>(data), size);
    if (svg.rfind("<svg", 0) != 0)
        svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">" + svg + "</svg>";
    const size_t content = svg.find('>') == std::string::npos ? svg.size() : svg.find('>') + 1;
    const sdl::SvgIndex index(svg, content);
    // The text from its last tag on: a band's text ends as the picture's does.
    auto tail = [](const std::string& text) {
        const size_t at = text.rfind('<');
        return at == std::string::npos ? text : text.substr(at);
    };
    for (const float box : {1.0f, 30.0f, 1e30f}) {
        const std::string inside = index.Inside(-box, -box, box, box);
        if (inside.size() > svg.size() - content || !svg.ends_with(tail(inside))) __builtin_trap();
    }
    return 0;
}
