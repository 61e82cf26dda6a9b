// Pictures already rasterised, kept on disk: a scene's first frame reads its pictures back
// instead of making them again, which is most of what a start costs (the menu's first frame:
// 50 ms of rasterising on 15 cores, a few on reading). A file holds one picture at one size
// as runs of equal pixels (flat vector art packs small), sealed with a checksum of its bytes,
// and is written whole or not at all. It is only ever a cache: a file that does not read back
// exactly, claims more than its picture holds or is no regular file is dropped and the picture
// made again. The folder is kept under a size limit, the files used longest ago going first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sdl {

class PictureCache {
public:
    // `folder`: where the files go (made on the first write); empty: nothing is kept.
    explicit PictureCache(std::string folder, long long limitBytes = kDefaultLimit);

    // Fills `pixels` (ARGB8888, `width` x `height`, `pitch` bytes a row) with the picture kept
    // under `key`; false (pixels untouched or partly written) when there is none that reads.
    bool Read(uint64_t key, int width, int height, void* pixels, int pitch, bool& opaque) const;
    // Keeps a picture. A folder that cannot be written is said once and then left alone.
    void Write(uint64_t key, int width, int height, const void* pixels, int pitch, bool opaque);
    // Whether a picture is kept under `key` (it may still fail to read), and whether it is
    // opaque: read from its file's head alone.
    bool Has(uint64_t key, bool& opaque) const;

    bool Enabled() const { return !folder.empty() && !failed; }
    static constexpr long long kDefaultLimit = 96LL << 20;

private:
    std::string PathOf(uint64_t key) const;
    void Prune();

    std::string folder;
    long long limit;
    long long bytes = -1;  // of the folder's files, counted on the first write
    bool failed = false;
};

// Seals a picture file's bytes in place as a write would (tests and the fuzzer damage a
// file's runs and seal it again, to reach the checks behind the seal).
void SealPictureFile(std::string& bytes);

// A text's fingerprint (64-bit FNV-1a), worked out once per picture file.
uint64_t TextHash(std::string_view text);
// The key of a picture: its SVG text's hash, the whole size it is made for and the window of
// it that the texture holds (x, y, w, h in pixels of that whole).
uint64_t PictureKey(uint64_t textHash, int width, int height, int partX, int partY, int partW, int partH);

} // namespace sdl
