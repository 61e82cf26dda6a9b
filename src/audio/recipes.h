// The recipe table behind the clip names: how long each sound is, how loud it peaks and the
// function that draws it. Internal to the synthesiser.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "audio/dsp.h"

namespace audio {

struct Recipe {
    std::string_view name;
    double seconds;
    float peak;  // the clip is scaled so its loudest sample sits here (full scale is 1)
    bool loops;  // played round and round: its end must run on into its start
    // Draws into `out`, already sized and silent; the clip's name seeds `rng`.
    void (*render)(std::vector<float>& out, Rng& rng);
};

std::span<const Recipe> EffectRecipes();    // effects.cpp
std::span<const Recipe> AmbienceRecipes();  // ambience.cpp

// ---- Shared instruments ------------------------------------------------------------------

// A fart (and anything that buzzes through a flapping opening): a pulse train whose pitch and
// loudness follow curves over the clip's seconds, roughened, filtered by a body resonance.
struct FartSpec {
    Curve pitch{{0, 90}};
    Curve level{{0, 1}};
    float flutterHz = 20, flutterDepth = 0.3f;  // the flapping on the loudness
    float wet = 0.3f;                           // turbulence noise
    float body = 300, q = 2.5f;                 // the resonance
    float jitter = 0.08f;                       // irregular periods
    float duty = 0.28f;                         // the open part of a period: small is blatty
    float sputterFrom = -1;                     // from here (seconds) the stream breaks up
    float drive = 1.5f;                         // saturation
    // 0: the body's low end carries it (deep, for what is heard through a door); 1: the
    // body's band and the rasp above it carry it, what a phone's small speaker can play.
    float voicing = 0;
};
// Adds the fart over [from, to) seconds of `out`, its curves read on the clip's time.
void AddFart(std::vector<float>& out, const FartSpec& shape, float from, float to, Rng& rng, float gain = 1);

// A brass-like FM note (carrier = modulator): `index` rises with the attack like a horn's.
void AddBrass(std::vector<float>& out, float at, float seconds, float hz, float gain, float index = 2.5f,
              float vibrato = 0);
// A bell: a few inharmonic partials (those under the top of the band) dying away.
void AddBell(std::vector<float>& out, float at, float hz, float gain, float decay = 0.25f);
// A low thump: a sine falling in pitch, with a click.
void AddThump(std::vector<float>& out, float at, float fromHz, float toHz, float gain, float decay, Rng& rng);
// A burst of band-passed noise with an attack and an exponential tail.
void AddNoiseBurst(std::vector<float>& out, float at, float attack, float decay, float hz, float q, float gain,
                   Rng& rng);

// Adds `x` at frame `i` of a loop, wrapping past its end to its start.
inline void AddWrapped(std::vector<float>& out, size_t i, float x) {
    const size_t n = out.size();
    if (i >= n) i -= n;
    if (i >= n) i %= n;  // only an event longer than the loop gets here
    out[i] += x;
}

} // namespace audio
