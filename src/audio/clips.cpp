// From a clip's name to its sound: an effect or a loop from the recipe tables, or a voice line
// spoken by its speaker. Lengths come from the same plans the sounds are drawn from.
#include "audio/clips.h"

#include <map>
#include <mutex>

#include "audio/dsp.h"
#include "audio/recipes.h"
#include "audio/voice.h"
#include "audio/voice_lines.h"

namespace audio {
namespace {

// Every voice equally loud, whatever its pitch; its occasional sharp peaks rounded off.
constexpr float kVoiceLoudness = 0.15f, kVoiceKnee = 0.6f, kVoiceCeiling = 0.92f;

const Recipe* FindRecipe(std::string_view name) {
    for (auto table : {EffectRecipes(), AmbienceRecipes()})
        for (const Recipe& r : table)
            if (r.name == name) return &r;
    return nullptr;
}

} // namespace

bool Knows(std::string_view name) { return FindRecipe(name) || FindVoiceLine(name).cast; }

size_t ClipFrames(std::string_view name) {
    if (const Recipe* r = FindRecipe(name)) return FramesFor(r->seconds);
    if (const VoiceLine line = FindVoiceLine(name); line.cast) return LineFrames(TimbreOf(line.cast->speaker), line.text);
    return 0;
}

float ClipLength(std::string_view name) {
    if (!Knows(name)) return -1;
    return static_cast<float>(static_cast<double>(ClipFrames(name)) / kSampleRate);
}

std::vector<int16_t> Synthesize(std::string_view name) {
    const uint32_t seed = HashOf(name);
    if (const Recipe* r = FindRecipe(name)) {
        std::vector<float> out(FramesFor(r->seconds));
        Rng rng(seed);
        r->render(out, rng);
        if (!r->loops) FadeEnds(out);
        return ToPcm16(out, r->peak);
    }
    if (const VoiceLine line = FindVoiceLine(name); line.cast) {
        std::vector<float> out = SpeakLine(TimbreOf(line.cast->speaker), line.text, seed);
        return ToPcm16Loudness(out, kVoiceLoudness, kVoiceKnee, kVoiceCeiling);
    }
    return {};
}

const std::vector<int16_t>& Cached(std::string_view name) {
    static std::mutex guard;
    static std::map<std::string, std::vector<int16_t>, std::less<>> made;
    std::lock_guard<std::mutex> lock(guard);
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(std::string(name), Synthesize(name)).first;
    return it->second;
}

std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (auto table : {EffectRecipes(), AmbienceRecipes()})
        for (const Recipe& r : table) names.emplace_back(r.name);
    for (const Cast& cast : Casts())
        for (int i = 0; i < static_cast<int>(cast.lines.size()); ++i) names.push_back(VoiceClipName(cast.speaker, i));
    return names;
}

std::vector<int16_t> ForDevice(const std::vector<int16_t>& mono, int rate, int channels, size_t frames) {
    channels = std::max(1, channels);
    const size_t width = static_cast<size_t>(channels);
    std::vector<int16_t> out(frames * width);
    if (mono.empty() || rate <= 0) return out;
    const double step = static_cast<double>(kSampleRate) / rate;
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t k = static_cast<size_t>(at);
        if (k >= mono.size()) break;  // a longer target ends in silence
        const float a = mono[k];
        // Past the last sample, towards the first: a loop joins up, and every other clip
        // has faded to silence at both ends anyway.
        const float b = mono[k + 1 < mono.size() ? k + 1 : 0];
        const float v = a + (b - a) * static_cast<float>(at - static_cast<double>(k));
        const int16_t sample = Round16(v);
        for (size_t c = 0; c < width; ++c) out[i * width + c] = sample;
    }
    return out;
}

} // namespace audio
