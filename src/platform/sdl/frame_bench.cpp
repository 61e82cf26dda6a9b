// The frame benchmark's baselines.
#include "platform/sdl/frame_bench.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sdl {
// Reads thread CPU time, wall time and the time since the process began, and times a bare loop of
// texture copies to hold a game frame against. BareCopiesMs turns the copies recorded in a
// DrawList into textures at their landing size, then takes a ThreadSeconds reading on either side
// of each frame, so preparation stays out of the figure. The clock functions keep no state and can
// be called in any order.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double MonotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Subtracts the kernel's start tick from the present time, both counted from boot. With 100 ticks
// a second, a start tick of 123456 is 1234.56 s; read at 1234.80 s, the result is 240 ms.
double MsSinceProcessStart() {
#if defined(__linux__)
    std::ifstream file("/proc/self/stat");
    std::string stat;
    if (!std::getline(file, stat)) return -1;
    // The command's name may hold spaces and brackets: the fields start after its last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips the bracket and the space after it, so the first word read is field 3.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 22 of the line, the start time; the fields read here begin at field 3.
    for (int i = 3; i < 22 && (fields >> field); ++i) {
    }
    // The loop has consumed fields 3 to 21. If the line was too short, the stream has already
    // failed and this read fails too, giving -1.
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    // CLOCK_BOOTTIME counts time spent suspended, as the kernel's start time does; CLOCK_MONOTONIC
    // would fall behind after a suspend.
    if (perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double started = static_cast<double>(ticks) / static_cast<double>(perSecond);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started) * 1e3;
#else
    return -1;
#endif
}

// Only Copy commands are taken; polygons, lines and rectangles add nothing to the figure. Rotation
// is left out as well: a turned picture is timed upright in its dst.
double BareCopiesMs(SDL_Renderer* renderer, SDL_Window* window, const DrawList& list, int frames) {
    // Where each copy lands on the target, in its pixels.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    struct Picture {
        SDL_Texture* texture;
        SDL_Rect dst;
        bool opaque;
    };
    std::vector<Picture> pictures;
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    for (const DrawCommand& c : list.Commands()) {
        if (c.kind != DrawCommand::Kind::Copy) continue;
        // The viewport offset is in scaled units too, so it is added before scaling: offset 10, x
        // 20 and scale 2 land at pixel 60.
        const int x = static_cast<int>(std::lround((viewport.x + c.dst.x) * sx));
        const int y = static_cast<int>(std::lround((viewport.y + c.dst.y) * sy));
        // A very thin picture may round to 0, and a texture needs at least one pixel each way.
        const int w = std::max(1, static_cast<int>(std::lround(c.dst.w * sx)));
        const int h = std::max(1, static_cast<int>(std::lround(c.dst.h * sy)));
        const bool opaque = c.color.a == 255 && IsOpaque(c.texture);
        const Uint32 format = opaque && windowFormat != SDL_PIXELFORMAT_UNKNOWN ? windowFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
        // The picture's own pixels, scaled once to the size it lands at, so that its clear and
        // see-through parts cost what they do in the game.
        std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        if (SDL_Texture* scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)) {
            SDL_Texture* before = SDL_GetRenderTarget(renderer);
            SDL_SetRenderTarget(renderer, scratch);
            SDL_RenderSetLogicalSize(renderer, 0, 0);
            SDL_RenderSetScale(renderer, 1, 1);
            SDL_RenderSetViewport(renderer, nullptr);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            // Copied unblended and unmodulated, so the picture's own alpha reaches the scratch
            // texture. Execute sets all three again before each of its copies.
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
            const SDL_Rect* src = c.src.w > 0 && c.src.h > 0 ? &c.src : nullptr;
            SDL_RenderCopyEx(renderer, c.texture, src, nullptr, 0, nullptr, c.flip);
            // Must come before the old target is put back, since it reads whichever target is
            // current.
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
            SDL_SetRenderTarget(renderer, before);
            SDL_DestroyTexture(scratch);
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) continue;
        SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        pictures.push_back({t, {x, y, w, h}, opaque});
    }
    // The stored rectangles are already target pixels; a scale left on would be applied to them
    // twice.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetScale(renderer, 1, 1);
    SDL_RenderSetViewport(renderer, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // Like any program drawing a backdrop over the whole window, it clears only when it has none.
    const bool covered = !pictures.empty() && pictures.front().opaque && pictures.front().dst.x <= 0 &&
                         pictures.front().dst.y <= 0 && pictures.front().dst.x + pictures.front().dst.w >= outW &&
                         pictures.front().dst.y + pictures.front().dst.h >= outH;
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const double t0 = ThreadSeconds();
        SDL_SetRenderDrawColor(renderer, 24, 24, 30, 255);
        if (!covered) SDL_RenderClear(renderer);
        for (const Picture& p : pictures) SDL_RenderCopy(renderer, p.texture, nullptr, &p.dst);
        SDL_RenderPresent(renderer);
        ms.push_back((ThreadSeconds() - t0) * 1000);
    }
    for (const Picture& p : pictures) SDL_DestroyTexture(p.texture);
    if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    // For an even count this is the upper of the two middle values: of 4 frames, the third
    // fastest.
    return ms[ms.size() / 2];
}

} // namespace sdl
