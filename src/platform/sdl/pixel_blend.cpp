// The blend of pixel_blend.h: SSE2 (every x86-64), AVX2 where the processor has it, a pixel a
// step elsewhere. Blocks wholly clear are skipped and blocks wholly opaque stored as they are,
// as SDL does pixel by pixel.
#include "platform/sdl/pixel_blend.h"

#include <algorithm>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sdl {
namespace {

// Handles one pixel a step: whole rows where no vector unit is used, and the last few pixels the
// block loops leave. A clear pixel causes no write at all. An n of zero or less does nothing.
void BlendRowScalar(const Uint32* src, Uint32* dst, int n) {
    for (int i = 0; i < n; ++i)
        if (const Uint32 s = src[i]; s >= 0x01000000u) dst[i] = BlendPixel(s, dst[i]);
}

#if defined(__x86_64__)
// Four pixels with each channel in a 16-bit lane: the source's alpha (255 in its own lane) and
// 255 - alpha as the factors, each product shifted down by 8 before the sum.
inline __m128i Half4(__m128i s16, __m128i d16) {
    const __m128i alphaLanes = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
    // Copies lane 3 of each half, the pixel's alpha, into all four of its lanes. OR with 255 in
    // the alpha lane then makes the source's factor there 255, while XOR with 255 gives 255 - a
    // everywhere.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
    // Products reach 255 * 255 = 65025, which fits 16 bits only as unsigned, hence the logical
    // shift. With s = 200, a = 128, d = 100: 25600 >> 8 = 100 plus 12700 >> 8 = 49 gives 149. The
    // two factors add up to 255 in a colour lane, so the sum stays within a byte there.
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a, alphaLanes)), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a, _mm_set1_epi16(0xff))), 8));
}

inline __m128i Blend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i blended = _mm_packus_epi16(Half4(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                             Half4(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i sa = _mm_and_si128(s, alphaMask);
    // The formula is not exact at the two ends of alpha: a clear source would turn a target byte
    // of 200 into 200 * 255 >> 8 = 199, and an opaque 255 would become 254. These masks put d and
    // s back for such pixels, as BlendPixel does with its early returns.
    const __m128i opaque = _mm_cmpeq_epi32(sa, alphaMask), clear = _mm_cmpeq_epi32(sa, zero);
    const __m128i r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
}

void BlendRowSse2(const Uint32* src, Uint32* dst, int n) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i sa = _mm_and_si128(s, alphaMask);
        // All 16 mask bits set means four clear pixels; the target is then neither read nor
        // written.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xffff) continue;
        __m128i* to = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xffff)
            _mm_storeu_si128(to, s);
        else
            _mm_storeu_si128(to, Blend4(s, _mm_loadu_si128(to)));
    }
    // At most three pixels are left here, or the whole row when n is below 4.
    BlendRowScalar(src + i, dst + i, n - i);
}

// Half4 on eight pixels. The attribute allows AVX2 instructions in this function alone, so the
// rest of the file still runs on processors without them; the AVX2 functions may be reached only
// through the check in ChooseRow.
__attribute__((target("avx2"))) inline __m256i Half8(__m256i s16, __m256i d16) {
    const __m256i alphaLanes = _mm256_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, _mm256_or_si256(a, alphaLanes)), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_xor_si256(a, _mm256_set1_epi16(0xff))), 8));
}

__attribute__((target("avx2"))) inline __m256i Blend8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    // Unpacking and packing both work within each 128-bit half: the pixels come back in order.
    const __m256i blended =
        _mm256_packus_epi16(Half8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                            Half8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i sa = _mm256_and_si256(s, alphaMask);
    const __m256i opaque = _mm256_cmpeq_epi32(sa, alphaMask), clear = _mm256_cmpeq_epi32(sa, zero);
    // The masks are all ones or all zeros across a pixel, so the byte-wise choice takes whole
    // pixels: s where opaque, d where clear, the blend elsewhere.
    return _mm256_blendv_epi8(_mm256_blendv_epi8(blended, s, opaque), d, clear);
}

__attribute__((target("avx2"))) void BlendRowAvx2(const Uint32* src, Uint32* dst, int n) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i sa = _mm256_and_si256(s, alphaMask);
        // The mask has 32 bits here, so all set reads as -1 in an int.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
        __m256i* to = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaMask)) == -1)
            _mm256_storeu_si256(to, s);
        else
            _mm256_storeu_si256(to, Blend8(s, _mm256_loadu_si256(to)));
    }
    // Up to seven pixels remain. A row of 263 is 32 blocks of eight, then one of four, then three
    // single pixels.
    BlendRowSse2(src + i, dst + i, n - i);
}

using RowFn = void (*)(const Uint32*, Uint32*, int);
RowFn ChooseRow() { return __builtin_cpu_supports("avx2") ? BlendRowAvx2 : BlendRowSse2; }
#else
using RowFn = void (*)(const Uint32*, Uint32*, int);
RowFn ChooseRow() { return BlendRowScalar; }
#endif

// Whether SDL's blend of `src` over `dst` equals ours, every byte of every pixel.
bool SameAsSdl(SDL_Surface* src, SDL_Surface* dst) {
    // Our result is built on a copy of the target, rows packed without padding, and must be
    // finished before SDL's blit overwrites the target's pixels. The source has to be at least as
    // large as the target.
    std::vector<Uint32> ours(static_cast<size_t>(dst->w) * static_cast<size_t>(dst->h));
    for (int y = 0; y < dst->h; ++y) {
        Uint32* row = ours.data() + static_cast<size_t>(y) * static_cast<size_t>(dst->w);
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(dst->pixels) + y * dst->pitch);
        std::copy(from, from + dst->w, row);
        BlendRow(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch), row, dst->w);
    }
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    // A blit that fails counts as a mismatch.
    if (SDL_BlitSurface(src, nullptr, dst, nullptr) != 0) return false;
    // Compared row by row over the width only, since a pitch may include padding bytes.
    for (int y = 0; y < dst->h; ++y) {
        const auto* sdlRow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(dst->pixels) + y * dst->pitch);
        if (!std::equal(sdlRow, sdlRow + dst->w, ours.data() + static_cast<size_t>(y) * static_cast<size_t>(dst->w)))
            return false;
    }
    return true;
}

bool CheckAgainstSdl(Uint32 targetFormat) {
    // Every alpha across a row (and an odd width, so that the rows end between blocks), over
    // colours at the ends of the range and pseudo-random ones, the target's fourth byte too.
    constexpr int kWidth = 256 + 7, kHeight = 24;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, targetFormat);
    bool same = false;
    // Rows are read as 32-bit values, so each pitch must be a multiple of four. If this or a
    // surface's creation fails, the answer stays false.
    if (src && dst && src->pitch % 4 == 0 && dst->pitch % 4 == 0) {
        // A fixed seed repeats the same pixels on each run; it must not be zero, as these shifts
        // and XORs would then yield only zeros.
        Uint32 state = 0x9e3779b9u;
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        constexpr Uint32 kEnds[] = {0x000000, 0xffffff, 0xff00ff, 0x00ff00, 0x808080, 0x7f7f7f, 0x010101, 0xfefefe};
        for (int y = 0; y < kHeight; ++y) {
            auto* s = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
            auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
            for (int x = 0; x < kWidth; ++x) {
                // The first 256 columns take alpha 0 to 255 in turn, the last seven a random one.
                const Uint32 alpha = x < 256 ? static_cast<Uint32>(x) : next() >> 24;
                const bool ends = y < 8;
                const Uint32 colour = ends ? kEnds[y] : next() & 0xffffff;
                s[x] = alpha << 24 | colour;
                // In the first eight rows the target's colour moves on with x, so each source
                // colour meets all eight: row 0 starts with 0x000000 over 0xffffff. The top byte
                // is random in every row.
                d[x] = ends ? (kEnds[(y + 1 + x) % 8] | (next() & 0xff000000u)) : next();
            }
        }
        same = SameAsSdl(src, dst);
    }
    // SDL_FreeSurface accepts null, so a surface that was not created needs no check.
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return same;
}

} // namespace

void BlendRow(const Uint32* src, Uint32* dst, int n) {
    // Chosen on the first call and kept, so the processor is asked once.
    static const RowFn row = ChooseRow();
    row(src, dst, n);
}

// Each of the two formats keeps its own answer, worked out on its first request; any other format
// gets false without a test.
bool BlendMatchesSdl(Uint32 targetFormat) {
    if (targetFormat == SDL_PIXELFORMAT_RGB888) {
        static const bool same = CheckAgainstSdl(SDL_PIXELFORMAT_RGB888);
        return same;
    }
    if (targetFormat == SDL_PIXELFORMAT_ARGB8888) {
        static const bool same = CheckAgainstSdl(SDL_PIXELFORMAT_ARGB8888);
        return same;
    }
    return false;
}

} // namespace sdl
