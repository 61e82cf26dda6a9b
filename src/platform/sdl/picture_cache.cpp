#include "platform/sdl/picture_cache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/log.h"

namespace sdl {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'P', 'P', 'I', 'C', '2', '\n', '\0'};
struct Header {
    char magic[8];
    uint32_t width, height;
    uint32_t opaque;
    uint32_t runs;  // pairs of (count, pixel) that follow
    uint64_t seal;  // of everything before it and of the runs
};
static_assert(sizeof(Header) == 32 && offsetof(Header, seal) == 24);
constexpr size_t kRunBytes = 8;

// A file's seal, fed 8 bytes at a time (the header's, then each run): every step maps the
// state one to one, so any one word damaged changes the end, and more than one almost surely.
struct Seal {
    uint64_t h = 0x243f6a8885a308d3ull;
    void Add(const void* words, size_t count) {
        const char* p = static_cast<const char*>(words);
        for (size_t i = 0; i < count; ++i, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 0x9e3779b97f4a7c15ull;
            h ^= h >> 29;
        }
    }
};
uint64_t SealOf(const Header& h, const void* runs, size_t count) {
    Seal seal;
    seal.Add(&h, offsetof(Header, seal) / 8);
    seal.Add(runs, count);
    return seal.h;
}

// One FNV-1a step for each of the eight bytes of `v`, lowest first, so the result does not depend
// on the machine's byte order.
uint64_t Mix(uint64_t h, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= 0x100000001b3ull;
    }
    return h;
}

// All of `n` bytes through read or write, however many calls it takes.
template <class Byte, class Call>
bool Whole(int fd, Byte* p, size_t n, Call call) {
    while (n > 0) {
        const ssize_t done = call(fd, p, n);
        // An interrupted call moved nothing and is repeated; a return of 0, such as the file
        // ending early, counts as failure.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}
bool ReadAll(int fd, void* into, size_t n) { return Whole(fd, static_cast<char*>(into), n, ::read); }
bool WriteAll(int fd, const void* from, size_t n) { return Whole(fd, static_cast<const char*>(from), n, ::write); }

// Opens a kept picture's file and reads its header, without waiting: a FIFO or a device in
// its place is no picture. A descriptor, or one of these.
constexpr int kNoFile = -1, kNoPicture = -2;
int OpenKept(const std::string& path, Header& h) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return kNoFile;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ReadAll(fd, &h, sizeof h) ||
        std::memcmp(h.magic, kMagic, 8) != 0 || st.st_size != static_cast<off_t>(sizeof h + kRunBytes * h.runs)) {
        ::close(fd);
        return kNoPicture;
    }
    return fd;
}

} // namespace

void SealPictureFile(std::string& bytes) {
    Header h{};
    if (bytes.size() < sizeof h) return;
    std::memcpy(&h, bytes.data(), sizeof h);
    h.seal = SealOf(h, bytes.data() + sizeof h, (bytes.size() - sizeof h) / kRunBytes);
    std::memcpy(bytes.data() + offsetof(Header, seal), &h.seal, sizeof h.seal);
}

uint64_t TextHash(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed and
        // would change the upper bits too.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

uint64_t PictureKey(uint64_t textHash, int width, int height, int partX, int partY, int partW, int partH) {
    // What made the pixels is part of the key: another rasteriser may draw them otherwise.
    uint64_t h = Mix(0xcbf29ce484222325ull, textHash);
    // These are the numbers of the headers compiled against. After a change of them old files are
    // no longer asked for and age out through Prune.
    h = Mix(h, (static_cast<uint64_t>(SDL_IMAGE_MAJOR_VERSION) << 16) | (SDL_IMAGE_MINOR_VERSION << 8) |
                   SDL_IMAGE_PATCHLEVEL);
    for (const int v : {width, height, partX, partY, partW, partH}) h = Mix(h, static_cast<uint32_t>(v));
    return h;
}

PictureCache::PictureCache(std::string folder, long long limitBytes) : folder(std::move(folder)), limit(limitBytes) {}

std::string PictureCache::PathOf(uint64_t key) const {
    char name[32];
    // Padded to 16 hex digits: key 255 gives "/00000000000000ff.pic".
    std::snprintf(name, sizeof name, "/%016llx.pic", static_cast<unsigned long long>(key));
    return folder + name;
}

bool PictureCache::Has(uint64_t key, bool& opaque) const {
    if (!Enabled()) return false;
    Header h{};
    const int fd = OpenKept(PathOf(key), h);
    if (fd < 0) return false;
    ::close(fd);
    opaque = h.opaque != 0;
    return true;
}

bool PictureCache::Read(uint64_t key, int width, int height, void* pixels, int pitch, bool& opaque) const {
    if (folder.empty() || width <= 0 || height <= 0) return false;
    const std::string path = PathOf(key);
    Header h{};
    const int fd = OpenKept(path, h);
    if (fd == kNoFile) return false;
    // The runs fill the picture row by row, exactly: never more runs than pixels.
    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool ok = fd >= 0 && h.width == static_cast<uint32_t>(width) && h.height == static_cast<uint32_t>(height) &&
              h.runs > 0 && h.runs <= total;
    // Read a slice at a time: a big picture's runs are never all in memory at once.
    constexpr size_t kSlice = 8192;
    std::vector<uint32_t> runs;
    Seal seal;
    if (ok) seal.Add(&h, offsetof(Header, seal) / 8);
    size_t at = 0;
    for (size_t left = ok ? h.runs : 0; ok && left > 0;) {
        const size_t n = std::min(left, kSlice);
        runs.resize(2 * n);
        ok = ReadAll(fd, runs.data(), n * kRunBytes);
        if (!ok) break;
        seal.Add(runs.data(), n);
        left -= n;
        for (size_t r = 0; ok && r < runs.size(); r += 2) {
            size_t count = runs[r];
            const uint32_t pixel = runs[r + 1];
            if (count == 0 || count > total - at) {
                ok = false;
                break;
            }
            while (count > 0) {
                const size_t x = at % static_cast<size_t>(width), y = at / static_cast<size_t>(width);
                const size_t k = std::min(count, static_cast<size_t>(width) - x);
                auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(pixels) + y * static_cast<size_t>(pitch)) + x;
                std::fill(row, row + k, pixel);
                at += k;
                count -= k;
            }
        }
    }
    if (fd >= 0) ::close(fd);
    if (!ok || at != total || seal.h != h.seal) {
        // Only ever a cache: a file that does not read back exactly goes, and is made again.
        ::unlink(path.c_str());
        return false;
    }
    opaque = h.opaque != 0;
    // Used now: the last to go when the folder is pruned.
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    return true;
}

void PictureCache::Write(uint64_t key, int width, int height, const void* pixels, int pitch, bool opaque) {
    if (!Enabled() || width <= 0 || height <= 0) return;
    std::vector<uint32_t> runs;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(pixels) + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            if (!runs.empty() && runs.back() == row[x] && runs[runs.size() - 2] < 0xFFFFFFFFu)
                ++runs[runs.size() - 2];
            else
                runs.insert(runs.end(), {1u, row[x]});
        }
    }
    Header h{};
    std::memcpy(h.magic, kMagic, 8);
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    h.opaque = opaque ? 1 : 0;
    h.runs = static_cast<uint32_t>(runs.size() / 2);
    h.seal = SealOf(h, runs.data(), h.runs);
    const long long size = static_cast<long long>(sizeof h + runs.size() * 4);
    // Written aside and renamed into place: a reader sees the whole file or none.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = PathOf(key);
    const std::string temporary = path + ".part" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && WriteAll(fd, &h, sizeof h) && WriteAll(fd, runs.data(), runs.size() * 4);
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        const std::string cause = std::strerror(errno);
        ::unlink(temporary.c_str());
        failed = true;
        engine::Log::Info("Pictures are not kept in " + folder + " (" + cause + "): each start makes them again");
        return;
    }
    if (bytes < 0) {
        bytes = 0;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".pic") bytes += static_cast<long long>(entry.file_size(ec));
    } else {
        bytes += size;
    }
    if (bytes > limit) Prune();
}

void PictureCache::Prune() {
    // The files used longest ago go until the folder is within three quarters of its limit.
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    long long total = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".pic") continue;
        total += static_cast<long long>(entry.file_size(ec));
        files.emplace_back(entry.last_write_time(ec), entry.path());
    }
    // Pairs compare by time first, so the oldest come first.
    std::sort(files.begin(), files.end());
    for (const auto& [when, path] : files) {
        // With a limit of 96 MiB, deleting stops at 72 MiB, which leaves room for further writes
        // before the next prune.
        if (total <= limit / 4 * 3) break;
        const long long size = static_cast<long long>(fs::file_size(path, ec));
        // Only a file that was really removed lowers the total.
        if (fs::remove(path, ec)) total -= size;
    }
    bytes = total;
}

} // namespace sdl
