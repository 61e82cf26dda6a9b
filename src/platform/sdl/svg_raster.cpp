// Pictures of a frame on worker threads. Each band's SVG text is the file's own with its root
// tag rewritten: the band's slice of the viewBox, mapped without keeping the aspect onto
// exactly the band's pixels, so that the bands meet without a seam and the picture fills the
// requested size even when it was drawn for another shape.
#include "platform/sdl/svg_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <deque>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "platform/sdl/svg_cull.h"

namespace sdl {
namespace {

constexpr int kPixelsPerBand = 60000;  // a millisecond or two of rasterising
constexpr int kMinBandRows = 32;
constexpr int kMaxBands = 64;  // a big picture's bands stay small: few pixels in flight at once
// Each worker holds a parse of its SVG and its band's pixels (about 0.3 MiB): more than eight
// add to the memory peak more than they take off the time, now that a scene's first pictures
// are mostly read back from the disk.
constexpr int kMaxThreads = 8;
// A band covered throughout but for seams: every pixel at least this opaque, and at most one
// in this many partly clear.
constexpr Uint32 kSeamAlpha = 128;
constexpr long long kSeamShare = 8;

struct RootTag {
    size_t begin = std::string::npos, end = 0;  // "<svg" up to and including '>'
    std::string attributes;                     // the rest, without size, viewBox and aspect
    float box[4] = {0, 0, 0, 0};
    bool hasBox = false;
};

RootTag ParseRoot(const std::string& svg) {
    RootTag root;
    size_t at = svg.find("<svg");
    while (at != std::string::npos && at + 4 < svg.size() && !std::isspace(static_cast<unsigned char>(svg[at + 4])))
        at = svg.find("<svg", at + 4);
    if (at == std::string::npos) return root;
    const size_t close = svg.find('>', at);
    if (close == std::string::npos) return root;
    root.begin = at;
    root.end = close + 1;
    std::string_view inner(svg.data() + at + 4, close - at - 4);
    if (!inner.empty() && inner.back() == '/') inner.remove_suffix(1);
    float width = 0, height = 0;
    for (auto& [name, value] : SvgAttributes(inner)) {
        if (name == "viewBox") {
            root.hasBox = SvgNumbers(value, root.box, 4) && root.box[2] > 0 && root.box[3] > 0;
        } else if (name == "width") {
            SvgNumbers(value, &width, 1);
        } else if (name == "height") {
            SvgNumbers(value, &height, 1);
        } else if (name != "preserveAspectRatio") {
            root.attributes += " " + name + "=\"" + value + "\"";
        }
    }
    if (!root.hasBox && width > 0 && height > 0) {
        root.box[0] = root.box[1] = 0;
        root.box[2] = width;
        root.box[3] = height;
        root.hasBox = true;
    }
    return root;
}

// The SVG text of the pixels [x0, x0 + cols) x [y0, y0 + rows) of a picture `width` x `height`,
// with only the elements that reach into them (and a margin for the edges' smoothing).
std::string WindowText(const std::string& svg, const RootTag& root, const SvgIndex* index, int width, int height,
                       int x0, int y0, int cols, int rows) {
    const float* b = root.box;
    const float unitsPerCol = b[2] / static_cast<float>(width);
    const float unitsPerRow = b[3] / static_cast<float>(height);
    const float left = b[0] + unitsPerCol * static_cast<float>(x0), top = b[1] + unitsPerRow * static_cast<float>(y0);
    const float w = unitsPerCol * static_cast<float>(cols), h = unitsPerRow * static_cast<float>(rows);
    char tag[256];
    std::snprintf(tag, sizeof tag, "<svg width=\"%d\" height=\"%d\" viewBox=\"%g %g %g %g\" preserveAspectRatio=\"none\"",
                  cols, rows, left, top, w, h);
    constexpr float kMargin = 2;  // pixels
    std::string out;
    if (!index) out.reserve(svg.size() + 128);
    out.append(svg, 0, root.begin);
    out += tag;
    out += root.attributes;
    out += '>';
    if (index)
        out += index->Inside(left - kMargin * unitsPerCol, top - kMargin * unitsPerRow, left + w + kMargin * unitsPerCol,
                             top + h + kMargin * unitsPerRow);
    else
        out.append(svg, root.end, std::string::npos);
    return out;
}

SDL_Surface* RasterizeText(const std::string& text, int width, int height, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) error = IMG_GetError();
    return raw;
}

} // namespace

int UsableCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool ReadViewBox(const std::string& svg, float box[4]) {
    RootTag root = ParseRoot(svg);
    if (!root.hasBox || root.begin == std::string::npos) return false;
    std::copy(root.box, root.box + 4, box);
    return true;
}

bool ReadLettering(const std::string& svg, float lettering[2]) {
    const RootTag root = ParseRoot(svg);
    if (root.begin == std::string::npos) return false;
    for (auto& [name, value] : SvgAttributes(root.attributes))
        if (name == "data-letters") return SvgNumbers(value, lettering, 2) && lettering[0] > 0 && lettering[1] >= 0;
    return false;
}

// A band's text is made by the worker that rasterises it: made all at once, the bands of one
// big picture would hold dozens of copies of its SVG at a time.
struct RasterJobs::Band {
    size_t job;
    int y0, rows;
    bool window;  // its own text (a window of the picture); else the file's, fitted by SDL_image
    std::string error;
    bool opaque = false;
};

struct RasterJobs::Job {
    RasterRequest request;
    RootTag root;
    std::unique_ptr<SvgIndex> index;
    RasterResult result;
};

RasterJobs::RasterJobs(int maxThreads) {
    threads = std::clamp(maxThreads > 0 ? maxThreads : UsableCores(), 1, kMaxThreads);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1;  // a page built without threads: the bands are made one after another
#endif
}

RasterJobs::~RasterJobs() { Finish(); }

size_t RasterJobs::Add(const RasterRequest& r) {
    auto job = std::make_unique<Job>();
    job->request = r;
    std::vector<Band> cut;
    SDL_Rect part = r.part;
    if (part.w <= 0 || part.h <= 0) part = {0, 0, r.width, r.height};
    SDL_Rect inside;
    const SDL_Rect whole{0, 0, r.width, r.height};
    if (!r.svg || r.width <= 0 || r.height <= 0 || !SDL_IntersectRect(&part, &whole, &inside) || inside.w != part.w ||
        inside.h != part.h) {
        job->result.error = "nothing to rasterise";
    } else {
        // The result is made first (or wraps the caller's pixels): each band's worker writes its
        // rows straight into it.
        job->result.surface =
            r.pixels ? SDL_CreateRGBSurfaceWithFormatFrom(r.pixels, part.w, part.h, 32, r.pitch, SDL_PIXELFORMAT_ARGB8888)
                     : SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!job->result.surface) {
            job->result.error = SDL_GetError();
        } else if (!(job->root = ParseRoot(*r.svg)).hasBox) {
            cut.push_back({0, 0, part.h, false, {}, false});
        } else {
            const long long area = static_cast<long long>(part.w) * part.h;
            int n = static_cast<int>(std::clamp<long long>((area + kPixelsPerBand - 1) / kPixelsPerBand, 1, kMaxBands));
            n = std::max(1, std::min(n, part.h / kMinBandRows));
            if (r.cull && (n > 1 || part.w < r.width || part.h < r.height))
                job->index = std::make_unique<SvgIndex>(*r.svg, job->root.end);
            for (int k = 0; k < n; ++k) {
                const int y0 = part.h * k / n, y1 = part.h * (k + 1) / n;
                cut.push_back({0, y0, y1 - y0, true, {}, false});
            }
        }
    }
    std::lock_guard<std::mutex> hold(lock);
    for (Band& band : cut) {
        band.job = jobs.size();
        bands.push_back(std::move(band));
    }
    jobs.push_back(std::move(job));
    StartWorkers();
    if (idle > 0) wake.notify_all();  // each band can go to a waiting worker
    return jobs.size() - 1;
}

void RasterJobs::StartWorkers() {
    // As many as there are bands, up to the threads less the caller's, which joins in Finish.
    const size_t helpers = std::min(static_cast<size_t>(threads - 1), bands.size());
    while (pool.size() < helpers) pool.emplace_back([this] { Work(); });
}

void RasterJobs::Work() {
    for (;;) {
        Band* band = nullptr;
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> hold(lock);
            ++idle;
            wake.wait(hold, [this] { return next < bands.size() || finishing; });
            --idle;
            if (next >= bands.size()) return;
            band = &bands[next++];
            job = jobs[band->job].get();
        }
        Rasterize(*job, *band);
    }
}

void RasterJobs::Rasterize(Job& job, Band& band) {
    const RasterRequest& r = job.request;
    SDL_Surface* out = job.result.surface;
    const int cols = out->w;
    // No viewBox to slice: SDL_image fits the whole picture, stretched to the size.
    SDL_Surface* piece = nullptr;
    if (band.window) {
        const SDL_Rect part = r.part.w > 0 && r.part.h > 0 ? r.part : SDL_Rect{0, 0, r.width, r.height};
        const std::string text =
            WindowText(*r.svg, job.root, job.index.get(), r.width, r.height, part.x, part.y + band.y0, part.w, band.rows);
        piece = RasterizeText(text, cols, band.rows, band.error);
    } else {
        piece = RasterizeText(*r.svg, cols, band.rows, band.error);
    }
    if (!piece) return;
    if (piece->w != cols || piece->h != band.rows) {
        // Stretched to the band's size in a surface of this worker's own.
        SDL_Surface* same = SDL_ConvertSurfaceFormat(piece, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, cols, band.rows, 32, SDL_PIXELFORMAT_ARGB8888);
        if (same && exact) SDL_SoftStretchLinear(same, nullptr, exact, nullptr);
        SDL_FreeSurface(same);
        SDL_FreeSurface(piece);
        piece = exact;
        if (!piece) return;
    }
    // Converted into the result's rows. Not a blit: a blit keeps a list of its maps in the
    // destination, which the bands of one picture would change together.
    SDL_ConvertPixels(cols, band.rows, piece->format->format, piece->pixels, piece->pitch, SDL_PIXELFORMAT_ARGB8888,
                      static_cast<Uint8*>(out->pixels) + band.y0 * out->pitch, out->pitch);
    SDL_FreeSurface(piece);
    // Whether its rows are all opaque, while they are at hand. A picture covered throughout (a
    // backdrop) made at a scale that puts the edges of its shapes between pixels shows seams
    // there, partly covered by both shapes and so partly clear, through which the window's
    // backdrop colour would show: those few are filled.
    long long seams = 0;
    Uint32 leastAlpha = 0xFF;
    for (int y = band.y0; y < band.y0 + band.rows && leastAlpha >= kSeamAlpha; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                ++seams;
                leastAlpha = std::min(leastAlpha, row[x] >> 24);
            }
    }
    const bool seamsOnly = leastAlpha >= kSeamAlpha && seams * kSeamShare <= static_cast<long long>(out->w) * band.rows;
    if (seams > 0 && seamsOnly)
        for (int y = band.y0; y < band.y0 + band.rows; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x) row[x] |= 0xFF000000u;
        }
    band.opaque = seamsOnly;
}

std::vector<RasterResult> RasterJobs::Finish() {
    {
        std::lock_guard<std::mutex> hold(lock);
        finishing = true;
        StartWorkers();
    }
    wake.notify_all();
    Work();
    for (auto& t : pool) t.join();
    pool.clear();

    std::vector<RasterResult> results;
    for (auto& job : jobs) {
        job->result.opaque = job->result.surface != nullptr;
        results.push_back(std::move(job->result));
    }
    for (const Band& band : bands) {
        RasterResult& out = results[band.job];
        if (!band.error.empty() && out.surface) {
            // A band that failed leaves the picture unusable.
            SDL_FreeSurface(out.surface);
            out.surface = nullptr;
            out.error = band.error;
        }
        out.opaque = out.opaque && band.opaque;
    }
    for (size_t i = 0; i < results.size(); ++i) {
        RasterResult& out = results[i];
        out.ok = out.surface != nullptr;
        out.opaque = out.opaque && out.ok;
        if (jobs[i]->request.pixels && out.surface) {  // only the wrapper goes: the pixels are the caller's
            SDL_FreeSurface(out.surface);
            out.surface = nullptr;
        }
    }
    jobs.clear();
    bands.clear();
    next = 0;
    finishing = false;
    return results;
}

std::vector<RasterResult> RasterizeAll(const std::vector<RasterRequest>& requests, int maxThreads) {
    RasterJobs jobs(maxThreads);
    for (const RasterRequest& r : requests) jobs.Add(r);
    return jobs.Finish();
}

} // namespace sdl
