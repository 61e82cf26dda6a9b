// Blending a row of ARGB8888 pixels over a 32-bit target with the very arithmetic of SDL 2's
// software blitter for per-pixel alpha on x86-64 (its MMX one, a pixel a step), several pixels
// a step: the window's copies of pictures without SDL's per-pixel loop, the same bytes.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace sdl {

// One pixel: a clear source leaves the target, an opaque one replaces it; otherwise each colour
// channel is (s * a >> 8) + (d * (255 - a) >> 8) and the target's fourth byte
// (a * 255 >> 8) + (d * (255 - a) >> 8) (SDL writes it even where the target has no alpha).
inline Uint32 BlendPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 sc = shift == 24 ? a : (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        const Uint32 k = shift == 24 ? 255 : a;
        out |= (((sc * k) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out;
}

// `n` pixels of `src` over `dst`, as BlendPixel, with the widest vector unit the processor has.
void BlendRow(const Uint32* src, Uint32* dst, int n);

// Whether BlendRow draws exactly what SDL_BlitSurface draws for an ARGB8888 picture blended over
// a target of `targetFormat`, on every alpha and many colours (SDL's choice of blitter depends
// on how it was built and on the processor: elsewhere it rounds otherwise). Asked once.
bool BlendMatchesSdl(Uint32 targetFormat);

} // namespace sdl
