// The installed game's icons, made at build time from the game's own pictures by the game's own
// SVG rasteriser: the farting man beside his puff, at the sizes a phone's
// home screen asks for, and a "maskable" one whose background runs to the edges and whose
// drawing keeps to the middle circle a launcher may cut it to.
//   node app_icons.js ASSETS_DIR OUT_DIR   (built for node, reading and writing real files)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sdl/svg_raster.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One of the game's pictures placed in the icon: its drawing, moved and scaled from its own
// viewBox to `height` pixels high with its centre at (cx, cy) of the icon's 512 x 512.
std::string Placed(const std::string& svg, float cx, float cy, float height) {
    float box[4];
    const size_t open = svg.find("<svg");
    const size_t begin = open == std::string::npos ? open : svg.find('>', open);
    const size_t end = svg.rfind("</svg>");
    if (!sdl::ReadViewBox(svg, box) || begin == std::string::npos || end == std::string::npos || end < begin)
        return "";
    const float s = height / box[3];
    char g[160];
    std::snprintf(g, sizeof g, "<g transform=\"translate(%.2f %.2f) scale(%.4f) translate(%.2f %.2f)\">", cx, cy, s,
                  -(box[0] + box[2] / 2), -(box[1] + box[3] / 2));
    return g + svg.substr(begin + 1, end - begin - 1) + "</g>";
}

// The icon's SVG: a maskable one's drawing keeps to the middle, its background to the edges.
std::string IconSvg(const std::string& assets, bool maskable) {
    const float k = maskable ? 0.74f : 1.0f;  // a maskable icon's safe zone is the middle 80 % circle
    const auto at = [k](float v) { return 256 + (v - 256) * k; };
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">)";
    svg += maskable ? R"(<rect x="0" y="0" width="512" height="512" fill="#62b6c8"/>)"
                    : R"(<rect x="16" y="16" width="480" height="480" rx="104" fill="#62b6c8" stroke="#3b2314" stroke-width="10"/>)";
    svg += Placed(ReadFile(assets + "/fart_puff.svg"), at(172), at(350), 180 * k);
    svg += Placed(ReadFile(assets + "/fatman_standing_farting.svg"), at(290), at(262), 420 * k);
    return svg + "</svg>";
}

bool Write(const std::string& svg, int size, const std::string& path) {
    sdl::RasterRequest request;
    request.svg = &svg;
    request.width = request.height = size;
    const std::vector<sdl::RasterResult> made = sdl::RasterizeAll({request}, 1);
    if (made.empty() || !made[0].ok || !made[0].surface) {
        std::fprintf(stderr, "app_icons: %s: %s\n", path.c_str(), made.empty() ? "nothing made" : made[0].error.c_str());
        return false;
    }
    const bool ok = IMG_SavePNG(made[0].surface, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "app_icons: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(made[0].surface);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_icons ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    const std::string assets = argv[1], out = argv[2];
    const std::string icon = IconSvg(assets, false), maskable = IconSvg(assets, true);
    if (icon.find("<g") == std::string::npos) {
        std::fprintf(stderr, "app_icons: the pictures in %s could not be read\n", assets.c_str());
        return 1;
    }
    const bool ok = Write(icon, 192, out + "/icon-192.png") && Write(icon, 512, out + "/icon-512.png") &&
                    Write(maskable, 512, out + "/icon-maskable-512.png");
    return ok ? 0 : 1;
}
