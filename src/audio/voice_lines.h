// The words each onlooker's voice speaks, clip by clip. The voice babbles rather than speaks,
// but its syllables, pauses and tune follow these lines, so a line's clip is as long as the
// line takes to say. In levels 1-2 the lines are the speech bubble's captions, word for word.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// One speaker's lines in the order the game indexes its voice clips: the remarks first, then
// the verdicts.
struct Cast {
    std::string_view speaker;  // the clip name's prefix: "<speaker>_voice_NN"
    int remarks = 0;
    std::vector<std::string_view> lines;
};

const std::vector<Cast>& Casts();
const Cast* CastOf(std::string_view speaker);

// "<speaker>_voice_NN", NN the clip's index with two digits.
std::string VoiceClipName(std::string_view speaker, int index);

// The line of a voice clip, by the clip's name; empty when the name is not a voice line.
struct VoiceLine {
    const Cast* cast = nullptr;
    int index = -1;
    std::string_view text;
};
VoiceLine FindVoiceLine(std::string_view clipName);

} // namespace audio
