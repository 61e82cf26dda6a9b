// Babble voices: a line of text becomes a stream of sung-through syllables (a formant blip per
// vowel group, a hiss, puff or click for its consonants) with the pauses and the tune of its
// punctuation, in the timbre of its speaker. Not speech, but it sounds like someone saying
// that line, and it lasts exactly as long as the plan of the line says.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

// How a speaker sounds. Pitches in hertz; the rest are factors and amounts from 0 to 1.
struct Timbre {
    float pitch = 110;         // mean speaking pitch
    float span = 1;            // how far the tune moves: 0.5 a monotone, 1.6 a sing-song
    float formants = 1;        // vocal tract: 1 a man's, higher is smaller (women, children)
    float syllable = 0.16f;    // seconds per syllable at ease
    float breath = 0.1f;       // aspiration mixed into the voice
    float growl = 0;           // roughness: alternate periods weaker, a flutter on the loudness
    float bright = 0.5f;       // how much of the buzz's top end reaches the mouth
    float nasal = 0;           // a steady low resonance (a nasal, pinched voice)
    float rounded = 0;         // vowels pulled towards "oo" (apes hoot)
    float hoot = 0;            // each syllable slides up in pitch by this fraction
    float hiss = 1;            // length and loudness of hissed consonants
    bool snap = false;         // a jaw's snap opens every line
};

// The timbre of a speaker of the voice lines (Casts()); an ordinary voice for anyone else.
const Timbre& TimbreOf(std::string_view speaker);

// Voice lines always take a little time and never drag on: a line is sped up or drawn out to
// fit between these lengths.
inline constexpr float kShortestLine = 0.85f;
inline constexpr float kLongestLine = 2.4f;

// Syllables the voice says for a line: one per vowel group of each word (a silent final "e"
// does not count), at least one per word.
int CountSyllables(std::string_view line);

// Frames of the line spoken by `timbre`, without making it.
size_t LineFrames(const Timbre& timbre, std::string_view line);
// The line spoken, LineFrames long; `seed` gives the small variations of tune and loudness.
std::vector<float> SpeakLine(const Timbre& timbre, std::string_view line, uint32_t seed);

} // namespace audio
