// Bytes as a kept picture's file: reading it back never crashes, never waits on a header's
// claims or writes past the pixels it is given, and a file it accepts fills them from its first
// run on. An input whose seal is zero is sealed before it is written, so that the checks behind
// the seal are reached; any other seal is written as it is.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/picture_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        static char name[4096];
        const char* tmp = std::getenv("TMPDIR");
        std::snprintf(name, sizeof name, "%s/picture_cache_fuzz.XXXXXX", tmp && *tmp ? tmp : "/tmp");
        if (!mkdtemp(name)) std::abort();
        std::atexit([] {
            std::remove((std::string(name) + "/0000000000000001.pic").c_str());
            rmdir(name);
        });
        return std::string(name);
    }();
    // The size asked for comes from the header's own fields when there is one, so that files
    // with a matching header are tried too.
    uint32_t w = 3, h = 2;
    if (size >= 16) {
        std::memcpy(&w, data + 8, 4);
        std::memcpy(&h, data + 12, 4);
        w = (w - 1) % 64 + 1;
        h = (h - 1) % 64 + 1;
    }
    char path[64];
    std::snprintf(path, sizeof path, "/%016llx.pic", 1ull);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size >= 32 && std::all_of(data + 24, data + 32, [](uint8_t b) { return b == 0; })) sdl::SealPictureFile(bytes);
    if (FILE* f = std::fopen((folder + path).c_str(), "wb")) {
        if (size > 0) std::fwrite(bytes.data(), 1, size, f);
        std::fclose(f);
    }
    const sdl::PictureCache cache(folder);
    // A guard column on the right of every row: never written.
    const int pitch = static_cast<int>(w + 1) * 4;
    std::vector<uint32_t> pixels((w + 1) * h, 0xA5A5A5A5u);
    bool opaque = false;
    const bool read = cache.Read(1, static_cast<int>(w), static_cast<int>(h), pixels.data(), pitch, opaque);
    for (uint32_t y = 0; y < h; ++y)
        if (pixels[y * (w + 1) + w] != 0xA5A5A5A5u) __builtin_trap();
    // Accepted: every pixel was written (the header says how many runs fill it exactly).
    if (read && size >= 40) {
        uint32_t first = 0;
        std::memcpy(&first, data + 36, 4);
        if (pixels[0] != first) __builtin_trap();
    }
    return 0;
}
