// The game's sounds, made by our own synthesiser and known by the names the scenes give their
// clips: the farts, the stings and jingles, the little noises of play, a quiet loop for each
// place and every onlooker's voice lines. A clip's length is known without making it, so the
// scene data can take it from here; the sound itself is made on demand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// Every clip is mono at this rate.
inline constexpr int kSampleRate = 22050;

// Whether we make a clip of that name.
bool Knows(std::string_view name);
// Its length in frames (0 for a name we do not make) and in seconds (-1 for one we do not).
size_t ClipFrames(std::string_view name);
float ClipLength(std::string_view name);

// The clip's samples: mono, kSampleRate, ClipFrames long, never at full scale; the same on
// every call. Empty for a name we do not make.
std::vector<int16_t> Synthesize(std::string_view name);

// Synthesize, made once per process and kept: a clip costs its making only the first time any
// scene plays it. The samples stay valid for the life of the process.
const std::vector<int16_t>& Cached(std::string_view name);

// Every name we make: the effects, the loops and each speaker's voice lines.
std::vector<std::string> ClipNames();

// A clip for playback on a device: `frames` frames at `rate`, each sample repeated over
// `channels` interleaved channels (linear interpolation between our samples; a shorter or
// longer target is cut or padded with silence).
std::vector<int16_t> ForDevice(const std::vector<int16_t>& mono, int rate, int channels, size_t frames);

} // namespace audio
