// What a picture costs to rasterise, made from each band's own elements or from the whole
// text in every band: the how-to-play page (glyph outlines, the most detailed picture) and a
// backdrop (few, large shapes). One worker shows the CPU time; all of them, the wall time.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/assets.h"
#include "platform/sdl/svg_raster.h"

namespace {

std::string ReadAsset(const std::string& name) {
    std::ifstream in(sdl::FindAssetDir() + "/" + name + ".svg");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Arguments: cull (0 or 1), workers (0: as many as the machine has).
void Rasterize(benchmark::State& state, const char* name, int width, int height) {
    SDL_Init(0);
    const std::string svg = ReadAsset(name);
    if (svg.empty()) {
        state.SkipWithError("no assets folder");
        return;
    }
    std::vector<Uint32> pixels(static_cast<size_t>(width) * height);
    sdl::RasterRequest request{&svg, width, height};
    request.pixels = pixels.data();
    request.pitch = width * 4;
    request.cull = state.range(0) != 0;
    for (auto _ : state) {
        const auto results = sdl::RasterizeAll({request}, static_cast<int>(state.range(1)));
        if (!results[0].ok) state.SkipWithError(results[0].error.c_str());
    }
    state.counters["pixels"] = static_cast<double>(width) * height;
}
BENCHMARK_CAPTURE(Rasterize, how_to_play, "book_how_to_play_page", 1920, 1080)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"cull", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Rasterize, zoo_bg, "zoo_bg", 2040, 1148)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"cull", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
