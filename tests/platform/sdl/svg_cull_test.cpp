// A band of a picture is made from only the elements that reach into it: what lies wholly
// outside is left out, nothing that might show is, and every picture of the game looks the
// same made so as made from its whole text.
#include "platform/sdl/svg_cull.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/assets.h"
#include "platform/sdl/svg_raster.h"

namespace {

namespace fs = std::filesystem;

// The viewBox matches the width and height, so one user unit is one pixel and the numbers in the
// cases can be read directly as positions in a 200 x 100 picture.
std::string Svg(const std::string& content) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">" + content +
           "</svg>";
}

// What of the content a box keeps: the ids of the elements (id="...") in order.
std::vector<std::string> Kept(const std::string& svg, float x0, float y0, float x1, float y1) {
    // The index is told where the content starts, just past the root tag. The first '>' marks that
    // place because the root tag built by Svg has no '>' inside its attributes.
    const sdl::SvgIndex index(svg, svg.find('>') + 1);
    EXPECT_TRUE(index.Valid());
    const std::string inside = index.Inside(x0, y0, x1, y1);
    EXPECT_TRUE(inside.ends_with("</svg>"));
    std::vector<std::string> ids;
    // The marker id=" is four characters long, so the id starts at `at + 4` and runs to the next
    // quote. Searching again from `at + 1` moves past the match just read, which lets the loop
    // end.
    for (size_t at = inside.find("id=\""); at != std::string::npos; at = inside.find("id=\"", at + 1))
        ids.push_back(inside.substr(at + 4, inside.find('"', at + 4) - at - 4));
    return ids;
}

using Ids = std::vector<std::string>;

TEST(SvgIndex, LeavesOutOnlyWhatLiesWhollyOutside) {
    struct Case {
        const char* what;
        std::string content;
        Ids kept;  // by the box x 0..50, y 0..100
    };
    // The right edge of the box is x = 50. The ellipse reaches 60 - 12 = 48 and stays. The
    // translated rectangle lands at 130 - 120 = 10, its neighbour at 70; the scaled one at 200 *
    // 0.2 = 40. Turning by 90 about (60, 40) lays a 40 long bar over x 20..60, turning by -90 over
    // 60..100. Bounds may be generous but not tight: "arc" spans 90..150 and "thick" inks no
    // further than 56, yet both are expected to be kept.
    const Case cases[] = {
        {"shapes in and out", "<rect id=\"in\" x=\"10\" y=\"10\" width=\"20\" height=\"20\"/><circle id=\"out\" cx=\"150\" cy=\"50\" r=\"20\"/>"
                              "<ellipse id=\"edge\" cx=\"60\" cy=\"50\" rx=\"12\" ry=\"5\"/>", {"in", "edge"}},
        {"path commands, relative and absolute",
         "<path id=\"lines\" d=\"M100 10 l10 0 h5 v5 Z\"/><path id=\"curve\" d=\"M100 10 Q0 50 100 90\"/>"
         "<path id=\"smooth\" d=\"M100 10 Q110 20 120 10 T140 10 t20 0\"/><path id=\"cubic\" d=\"M100 10c-80 0 0 80 0 80\"/>"
         "<path id=\"arc\" d=\"M90 50a30 30 0 1 1 60 0\"/><path id=\"farArc\" d=\"M120 50a10 10 0 0 1 20 0\"/>",
         {"curve", "cubic", "arc"}},
        {"a curve's control point pulls it in", "<path id=\"reach\" d=\"M60 0 C-20 30 120 60 60 100\"/>", {"reach"}},
        {"radii too small grow to join the ends", "<path id=\"grown\" d=\"M100 0 A1 1 0 0 1 100 100\"/>", {"grown"}},
        {"groups and their transforms",
         "<g id=\"moved\" transform=\"translate(-120 0)\"><rect id=\"movedIn\" x=\"130\" y=\"0\" width=\"5\" height=\"5\"/>"
         "<rect id=\"movedOut\" x=\"190\" y=\"0\" width=\"5\" height=\"5\"/></g>"
         "<g id=\"far\"><rect id=\"farRect\" x=\"150\" y=\"0\" width=\"5\" height=\"5\"/></g>"
         "<g id=\"scaled\" transform=\"scale(0.2)\"><rect id=\"scaledIn\" x=\"200\" y=\"0\" width=\"10\" height=\"10\"/></g>"
         "<rect id=\"turned\" x=\"60\" y=\"40\" width=\"4\" height=\"40\" transform=\"rotate(90 60 40)\"/><rect id=\"turnedAway\" x=\"60\" y=\"40\" width=\"4\" height=\"40\" transform=\"rotate(-90 60 40)\"/>"
         "<rect id=\"matrix\" x=\"0\" y=\"0\" width=\"5\" height=\"5\" transform=\"matrix(1 0 0 1 100 0)\"/>",
         {"moved", "movedIn", "scaled", "scaledIn", "turned"}},
        {"a thick stroke reaches out", "<path id=\"thick\" d=\"M60 10 L90 10\" stroke-width=\"8\"/>", {"thick"}},
        {"what it cannot place stays", "<text id=\"text\" x=\"150\" y=\"50\">hi</text><!-- a note --><switch id=\"switch\"/>"
                                       "<rect id=\"odd\" x=\"150\" y=\"0\" width=\"5\" height=\"5\" transform=\"perspective(2)\"/>"
                                       "<rect id=\"blur\" x=\"150\" y=\"0\" width=\"5\" height=\"5\" filter=\"url(#b)\"/>"
                                       "<path id=\"broken\" d=\"M150 0 X\"/>", {"text", "switch", "odd", "blur", "broken"}},
        {"a group with one it cannot place keeps that one",
         "<g id=\"mixed\"><text id=\"words\" x=\"150\">hi</text><rect id=\"gone\" x=\"150\" y=\"0\" width=\"5\" height=\"5\"/></g>",
         {"mixed", "words"}},
    };
    // The lists are compared in order, so a group's id has to come before the ids of its children.
    // A group whose children all lie outside goes as a whole, as "far" does with "farRect".
    for (const Case& c : cases) EXPECT_EQ(Kept(Svg(c.content), 0, 0, 50, 100), c.kept) << c.what;
}

// One construct that cannot be judged makes the whole index invalid, and Inside then returns the
// content unchanged whatever box is asked for. The `use` case shows why: it draws the rectangle
// from x = 150 again at 150 - 140 = 10, inside the box, although the element itself lies outside.
TEST(SvgIndex, ATextItCannotReadIsKeptWhole) {
    for (const std::string& svg : {Svg("<rect x=\"150\" width=\"5\" height=\"5\"/><style>rect{stroke-width:90}</style>"),
                                  Svg("<rect x=\"150\" width=\"5\" height=\"5\" stroke-width=\"50%\"/>"),
                                  // a use may draw the far rectangle near
                                  Svg("<rect id=\"far\" x=\"150\" width=\"5\" height=\"5\"/><use href=\"#far\" x=\"-140\"/>"),
                                  Svg("<g><rect x=\"150\" width=\"5\" height=\"5\"/>"),  // never closed
                                  std::string("<svg viewBox=\"0 0 10 10\"><rect x=\"150\" width=\"5\"")}) {
        const size_t content = svg.find('>') + 1;
        const sdl::SvgIndex index(svg, content);
        EXPECT_FALSE(index.Valid()) << svg;
        EXPECT_EQ(index.Inside(0, 0, 50, 100), svg.substr(content)) << svg;
    }
}

// An artist's picture may nest as deep as it likes: reading it, cutting it into bands and
// rasterising them (the whole load path) neither overflows the stack nor loses what it draws.
TEST(SvgIndex, APictureNestedDeeplyIsReadAndMadeLikeAnyOther) {
    constexpr int kDepth = 200'000;
    std::string groups, ends;
    for (int k = 0; k < kDepth; ++k) groups += "<g>", ends += "</g>";
    const std::string svg = Svg(groups + "<rect id=\"near\" x=\"0\" y=\"0\" width=\"200\" height=\"50\" fill=\"red\"/>" + ends +
                                groups + "<rect id=\"far\" x=\"150\" y=\"60\" width=\"5\" height=\"5\"/>" + ends);
    EXPECT_EQ(Kept(svg, 0, 0, 50, 40), Ids{"near"});
    ASSERT_EQ(SDL_Init(0), 0);
    // Big enough to be cut into bands, each made from what the index keeps for it.
    std::vector<sdl::RasterRequest> requests(1, sdl::RasterRequest{&svg, 400, 200});
    const std::vector<sdl::RasterResult> made = sdl::RasterizeAll(requests);
    ASSERT_TRUE(made[0].ok) << made[0].error;
    const auto* px = static_cast<const Uint32*>(made[0].surface->pixels);
    EXPECT_EQ(px[20 * made[0].surface->pitch / 4 + 20], 0xFFFF0000u) << "the top half is red";
    EXPECT_EQ(px[180 * made[0].surface->pitch / 4 + 20] >> 24, 0u) << "the bottom half clear";
    SDL_FreeSurface(made[0].surface);
    SDL_Quit();
}

// Every picture of the game, made in bands (and as a window of its right part), comes out
// pixel for pixel as when every band is made from the whole text.
TEST(SvgIndex, EveryPictureOfTheGameLooksTheSameMadeFromWhatEachBandNeeds) {
    const std::string dir = sdl::FindAssetDir();
    ASSERT_FALSE(dir.empty()) << "no assets folder beside the tests";
    ASSERT_EQ(SDL_Init(0), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".svg") names.push_back(entry.path().string());
    // A directory iterator gives its entries in no set order; sorting makes the run and its traces
    // the same on each machine.
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), 100u);
    size_t placedAtAll = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        const std::string svg = text.str();
        float box[4];
        ASSERT_TRUE(sdl::ReadViewBox(svg, box));
        // The height follows the viewBox's proportions at a width of 480, so a 200 x 100 picture
        // is made 480 x 240. The clamp keeps very flat or very tall pictures between 64 and 960
        // rows.
        const int w = 480, h = std::clamp(static_cast<int>(480 * box[3] / box[2]), 64, 960);
        const SDL_Rect right{w / 3, 0, w - w / 3, h};
        std::vector<sdl::RasterRequest> requests;
        // The order of the requests matters below: culled whole, culled right part, uncut whole,
        // uncut right part. Result k is therefore compared with result k + 2. An empty rectangle
        // asks for the whole picture.
        for (const bool cull : {true, false})
            for (const SDL_Rect part : {SDL_Rect{0, 0, 0, 0}, right}) {
                sdl::RasterRequest r{&svg, w, h, part};
                r.cull = cull;
                requests.push_back(r);
            }
        const std::vector<sdl::RasterResult> made = sdl::RasterizeAll(requests);
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(made[k].ok && made[k + 2].ok) << made[k].error << made[k + 2].error;
            const SDL_Surface* a = made[k].surface;
            const SDL_Surface* b = made[k + 2].surface;
            ASSERT_EQ(a->w, b->w);
            ASSERT_EQ(a->h, b->h);
            int off = 0;
            // Rows are compared one at a time over their w * 4 bytes of pixels, not over the
            // pitch, because padding at a row's end may differ without any visible difference.
            for (int y = 0; y < a->h; ++y)
                off += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                                   static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0;
            EXPECT_EQ(off, 0) << (k == 0 ? "whole" : "right part") << ": rows that differ";
        }
        for (const sdl::RasterResult& r : made) SDL_FreeSurface(r.surface);
        // The search for '>' starts at "<svg", since a file may open with an XML declaration or a
        // comment that has a '>' of its own.
        placedAtAll += sdl::SvgIndex(svg, svg.find('>', svg.find("<svg")) + 1).Placed() > 0;
    }
    // It places the elements of (nearly) every picture; else it would prove nothing.
    EXPECT_GT(placedAtAll, names.size() * 9 / 10);
    SDL_Quit();
}

} // namespace
