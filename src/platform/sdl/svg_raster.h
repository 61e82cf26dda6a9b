// Rasterising SVG pictures to surfaces of an exact size, many at once. The built-in rasteriser
// of SDL2_image costs about 25 ns a pixel even for a flat picture, so a full-screen backdrop
// alone would take 60 ms or more: the pictures of a frame are rasterised on worker threads,
// and a big one is cut into horizontal bands (a shifted viewBox each) that rasterise side by side.
#pragma once
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdl {

struct RasterRequest {
    const std::string* svg = nullptr;  // the file's text
    int width = 0, height = 0;         // the size of the whole picture, in pixels
    // The window of it to make (pixels of the whole, origin top left); empty: all of it. Only
    // a picture with a viewBox can be cut: one without is made whole at the window's size.
    SDL_Rect part{0, 0, 0, 0};
    // Where to write the part's pixels (ARGB8888, `pitch` bytes a row); null: into a new surface.
    void* pixels = nullptr;
    int pitch = 0;
    // Each band is made from only the elements that reach into it (see svg_cull.h); tests
    // turn it off to compare.
    bool cull = true;
};

struct RasterResult {
    bool ok = false;
    SDL_Surface* surface = nullptr;  // ARGB8888, exactly the part's size; null when written in place or failed
    bool opaque = false;             // every pixel fully covered: may be drawn without blending
    std::string error;
};

// Pictures rasterised while the caller goes on: each request is cut into its bands and started
// on worker threads as it is added, and Finish, in which the caller helps, hands over the
// results. A frame's walk adds its new pictures as it meets them, so that they are made while
// it goes on to the rest (its texts, the other pictures). A request's text and pixels are not
// to be touched until Finish.
class RasterJobs {
public:
    explicit RasterJobs(int maxThreads = 0);  // 0: the usable cores, at most eight
    ~RasterJobs();                            // finishes what was added
    RasterJobs(const RasterJobs&) = delete;
    RasterJobs& operator=(const RasterJobs&) = delete;

    size_t Add(const RasterRequest& request);  // its place among the results
    bool Empty() const { return jobs.empty(); }
    // One result per request added since the last Finish, in order. The caller frees the surfaces.
    std::vector<RasterResult> Finish();

private:
    struct Job;
    struct Band;
    void StartWorkers();  // with the lock held
    void Work();
    static void Rasterize(Job& job, Band& band);

    int threads = 1;
    std::mutex lock;
    std::condition_variable wake;
    std::vector<std::unique_ptr<Job>> jobs;
    std::deque<Band> bands;  // workers hold on to theirs while more are added
    size_t next = 0;         // the first band no thread has taken
    bool finishing = false;
    int idle = 0;  // workers waiting for a band
    std::vector<std::thread> pool;
};

// One result per request, in order. The caller frees the surfaces. Thread-safe in the sense
// that it may run while nothing else touches the requests.
std::vector<RasterResult> RasterizeAll(const std::vector<RasterRequest>& requests, int maxThreads = 0);

// The cores the calling thread may run on: a process kept to two of many cores (a phone's big
// cores, `taskset`) that started a worker for each of the machine's cores made its first frame
// wait on eight threads sharing two cores, each with an allocator arena of its own to fault in.
int UsableCores();

// The root tag's viewBox of an SVG text: false when it has none that can be read.
bool ReadViewBox(const std::string& svg, float box[4]);
// The root tag's "data-letters" of an SVG text: the smallest words drawn into the picture and
// the least pitch between two of its stacked lines (0: none), in its viewBox's units; false
// when it has no lettering.
bool ReadLettering(const std::string& svg, float lettering[2]);

} // namespace sdl
