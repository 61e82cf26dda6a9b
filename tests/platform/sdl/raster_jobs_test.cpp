// Pictures started one by one while the caller goes on (a frame's walk) come out exactly as
// the same pictures made all at once, round after round with the same workers' owner.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/svg_raster.h"

namespace {

const std::string kPicture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 200\">"
    "<rect width=\"400\" height=\"200\" fill=\"#ffeecc\"/>"
    "<circle cx=\"250\" cy=\"90\" r=\"70\" fill=\"#3355aa\" fill-opacity=\"0.7\" stroke=\"#221100\" stroke-width=\"6\"/>"
    "<path d=\"M0 200 L400 0 L400 20 L20 200 Z\" fill=\"#aa3355\"/></svg>";
const std::string kClear = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 2\"><circle cx=\"2\" cy=\"1\" r=\"1\"/></svg>";

struct Made {
    std::vector<sdl::RasterResult> results;
    std::vector<Uint32> inPlace;  // the third request's pixels
};

// The requests: a picture of many bands, a window of it, the same window written in place, a
// small one partly clear, and one that cannot be made.
std::vector<sdl::RasterRequest> Requests(std::vector<Uint32>& inPlace) {
    const SDL_Rect part{300, 100, 500, 260};
    inPlace.assign(static_cast<size_t>(part.w) * part.h, 0);
    sdl::RasterRequest written{&kPicture, 1200, 600, part};
    written.pixels = inPlace.data();
    written.pitch = part.w * 4;
    return {{&kPicture, 1200, 600}, {&kPicture, 1200, 600, part}, written, {&kClear, 90, 45},
            {&kPicture, 1200, 600, SDL_Rect{1000, 0, 400, 100}}};
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

TEST(RasterJobs, PicturesStartedOneByOneComeOutAsTheyDoAllAtOnceRoundAfterRound) {
    ASSERT_EQ(SDL_Init(0), 0);
    Made once;
    once.results = sdl::RasterizeAll(Requests(once.inPlace), 4);
    ASSERT_TRUE(once.results[0].ok && once.results[1].ok && once.results[2].ok && once.results[3].ok);
    ASSERT_FALSE(once.results[4].ok);
    sdl::RasterJobs jobs(4);
    for (int round = 0; round < 3; ++round) {
        Made started;
        const std::vector<sdl::RasterRequest> requests = Requests(started.inPlace);
        for (size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(jobs.Add(requests[i]), i);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the walk goes on meanwhile
        }
        started.results = jobs.Finish();
        ASSERT_EQ(started.results.size(), requests.size()) << "round " << round;
        for (size_t i = 0; i < requests.size(); ++i) {
            const sdl::RasterResult &a = once.results[i], &b = started.results[i];
            EXPECT_EQ(a.ok, b.ok) << "round " << round << ", picture " << i;
            EXPECT_EQ(a.opaque, b.opaque) << "round " << round << ", picture " << i;
            EXPECT_EQ(a.error.empty(), b.error.empty()) << "round " << round << ", picture " << i;
            if (a.surface) {
                EXPECT_TRUE(SamePixels(a.surface, b.surface)) << "round " << round << ", picture " << i;
            }
        }
        EXPECT_EQ(started.inPlace, once.inPlace) << "round " << round;
        EXPECT_TRUE(jobs.Empty());
        for (auto& r : started.results) SDL_FreeSurface(r.surface);
    }
    for (auto& r : once.results) SDL_FreeSurface(r.surface);
    SDL_Quit();
}

} // namespace
