// Two screenshots compared pixel for pixel, for a change that may move texts' edges by a level:
//   shot_diff BEFORE.png AFTER.png [TEXT_BOXES]
// prints how many pixels differ, the largest difference in a channel, and how many differing
// pixels lie outside every box of TEXT_BOXES (`play --screenshot ... --text-boxes`, "x y w h
// angle" a line, in the shot's pixels). Exit status 0 when the shots are the same size and every
// differing pixel differs by at most 1 in each channel and lies on a text's box, 1 otherwise.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

struct Box {
    float x0, y0, x1, y1;
};

// A copy's box, turned about its centre by its angle: the upright box around it, a pixel wider
// all round (a turned copy's smoothing reaches the pixel beside its edge).
std::vector<Box> ReadBoxes(const char* path) {
    std::vector<Box> boxes;
    std::ifstream in(path);
    float x, y, w, h, angle;
    while (in >> x >> y >> w >> h >> angle) {
        const float cx = x + w / 2, cy = y + h / 2, t = angle * 3.14159265f / 180;
        const float hw = (std::fabs(w * std::cos(t)) + std::fabs(h * std::sin(t))) / 2;
        const float hh = (std::fabs(w * std::sin(t)) + std::fabs(h * std::cos(t))) / 2;
        boxes.push_back({cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1});
    }
    return boxes;
}

SDL_Surface* Load(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        std::fprintf(stderr, "shot_diff: cannot read %s: %s\n", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: shot_diff BEFORE.png AFTER.png [TEXT_BOXES]\n");
        return 2;
    }
    SDL_Surface* a = Load(argv[1]);
    SDL_Surface* b = Load(argv[2]);
    if (!a || !b) return 2;
    if (a->w != b->w || a->h != b->h) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    const std::vector<Box> boxes = argc > 3 ? ReadBoxes(argv[3]) : std::vector<Box>{};
    long differing = 0, outside = 0;
    int largest = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if (ra[x] == rb[x]) continue;
            ++differing;
            for (int shift = 0; shift < 24; shift += 8)
                largest = std::max(largest, std::abs(static_cast<int>((ra[x] >> shift) & 0xff) -
                                                     static_cast<int>((rb[x] >> shift) & 0xff)));
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            if (std::none_of(boxes.begin(), boxes.end(),
                             [&](const Box& r) { return px >= r.x0 && px <= r.x1 && py >= r.y0 && py <= r.y1; }))
                ++outside;
        }
    }
    std::printf("%ld pixels differ, by at most %d in a channel, %ld outside the %zu text boxes\n", differing, largest,
                outside, boxes.size());
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return differing == 0 || (largest <= 1 && outside == 0) ? 0 : 1;
}
