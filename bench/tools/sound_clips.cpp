// Writes the game's clips as WAV files, each at the level the mix plays it at, and a list of
// them (name, kind, frames, and a hash of the samples as made, by which a chunk the mixer
// played is known again): what scripts/measure-sound compares and looks up in a recording.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "audio/clips.h"
#include "audio/mix.h"

namespace {

void PutLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// 32-bit float: a clip at its gain may pass full scale on its own (the mix has the headroom).
bool WriteWav(const std::string& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(samples.size() * 4);
    out.write("RIFF", 4);
    PutLe(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 3, 2);  // IEEE float
    PutLe(out, 1, 2);
    PutLe(out, audio::kSampleRate, 4);
    PutLe(out, audio::kSampleRate * 4, 4);
    PutLe(out, 4, 2);
    PutLe(out, 32, 2);
    out.write("data", 4);
    PutLe(out, data, 4);
    for (float v : samples) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutLe(out, bits, 4);
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_clips OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::ofstream list(dir + "/clips.tsv");
    for (const std::string& name : audio::ClipNames()) {
        const audio::Kind kind = audio::KindOf(name);
        std::vector<int16_t> pcm = audio::Synthesize(name);
        // FNV-1a over the little-endian bytes, as the script computes it.
        uint64_t hash = 14695981039346656037ull;
        for (int16_t v : pcm)
            for (int b = 0; b < 2; ++b) hash = (hash ^ ((static_cast<uint16_t>(v) >> (8 * b)) & 0xff)) * 1099511628211ull;
        const float gain = audio::GainOf(kind);
        std::vector<float> heard(pcm.size());
        for (size_t i = 0; i < pcm.size(); ++i) heard[i] = static_cast<float>(pcm[i]) / 32768.0f * gain;
        if (!WriteWav(dir + "/" + name + ".wav", heard)) {
            std::fprintf(stderr, "cannot write %s\n", (dir + "/" + name + ".wav").c_str());
            return 1;
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        list << name << '\t' << audio::NameOf(kind) << '\t' << pcm.size() << '\t' << hex << '\n';
    }
    return 0;
}
