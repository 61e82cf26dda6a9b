// Placeholder sounds until the real ones exist: 16-bit samples in the sound device's own
// layout, exactly as long as the clip they stand for, with a voice chosen from the clip's name
// by the game's words (engine::GameFrontEnd): a low buzz, a warble for voices, a soft hum for
// loops, a chime for the rest.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace sdl {

// round(seconds * sampleRate) frames of `channels` interleaved signed 16-bit samples.
std::vector<int16_t> PlaceholderPcm(std::string_view clipName, float seconds, int sampleRate, int channels);

} // namespace sdl
