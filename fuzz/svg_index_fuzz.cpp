// Bytes as a picture an artist put in assets/ (wrapped in a root tag unless they begin with
// one): the whole load path of an SVG, the index, a band's text and SDL_image rasterising it,
// never crashes or overflows the stack however the elements nest, and a band's text keeps the
// root's closing part and is never longer than the content it is cut from.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/svg_cull.h"
#include "platform/sdl/svg_raster.h"

// SDL_image 2.6.3 loses the parsed image (16 bytes) of an SVG whose size comes out zero or
// negative (a nested <svg width="-3"/> will do): IMG_LoadSizedSVG_RW returns before freeing it.
// That one is the library's; telling it apart needs the whole stack of every allocation (the
// library keeps no frame pointers), which costs little when kept short.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0:malloc_context_size=8"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:IMG_LoadSizedSVG_RW\n"; }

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
    // A window of the picture (its left half), so that the band's text comes from the index.
    std::vector<sdl::RasterRequest> requests{sdl::RasterRequest{&svg, 64, 32, SDL_Rect{0, 0, 32, 32}}};
    for (sdl::RasterResult& r : sdl::RasterizeAll(requests, 1)) SDL_FreeSurface(r.surface);
    return 0;
}
