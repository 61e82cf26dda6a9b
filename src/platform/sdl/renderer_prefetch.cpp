// Pictures a character may soon show, made a few a frame ahead of need.
#include "platform/sdl/renderer.h"

#include <string>
#include <vector>

#include "platform/sdl/renderer_parts.h"

namespace sdl {

using namespace render;

namespace {

// Pictures rasterised ahead of need in a frame: about one a worker thread, each a few
// milliseconds, side by side.
constexpr long long kPrefetchPixelsPerFrame = 600000;
constexpr int kPrefetchPicturesPerFrame = 8;

} // namespace

void Renderer::Prefetch(const view::Frame::Prefetch& ahead) {
    // Taken from the back: the last ones go to the front.
    for (const std::string& name : ahead.sprites)
        if (HasPicture(name) && spriteFiles[name].svg)
            prefetch.insert(ahead.last ? prefetch.begin() : prefetch.end(),
                            {.sprite = name, .texture = nullptr, .width = ahead.width, .height = ahead.height,
                             .overlay = ahead.overlay});
}

void Renderer::RunPrefetch() {
    // After the first frame, a few a frame: the first one must not wait for them.
    if (prefetch.empty() || frame < 2) return;
    long long budget = kPrefetchPixelsPerFrame;
    int pictures = kPrefetchPicturesPerFrame;
    // Made after the walk, they are in no drawing: the frame may still equal the last one.
    const uint64_t newBeforePrefetch = lastNewTexture;
    while (!prefetch.empty() && budget > 0 && pictures > 0) {
        const PendingRaster next = prefetch.back();
        prefetch.pop_back();
        const size_t before = pending.size();
        aheadOfNeed = true;
        // Made now unless one near that size is there; a panel's as it will be drawn, whole: one
        // made smaller to fit the budget would serve it, enlarged, when it shows.
        PictureFor(next.sprite, next.width, next.height, {0, 0, 1, 1}, next.overlay);
        aheadOfNeed = false;
        if (pending.size() > before) {
            budget -= static_cast<long long>(next.width) * next.height;
            --pictures;
        }
    }
    lastNewTexture = newBeforePrefetch;
    FinishPictures();
}

} // namespace sdl
