// What our sounds cost to make: every clip at once (were they all made at start-up), the
// dearest single clips (made when a scene first plays them), and the lengths alone (all a
// scene's building asks of the synthesiser).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "audio/clips.h"

namespace {

void BM_SynthesizeEveryClip(benchmark::State& state) {
    const std::vector<std::string> names = audio::ClipNames();
    size_t frames = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            auto pcm = audio::Synthesize(name);
            frames += pcm.size();
            benchmark::DoNotOptimize(pcm.data());
        }
    }
    state.counters["clips"] = static_cast<double>(names.size());
    state.counters["seconds_of_sound"] =
        static_cast<double>(frames) / audio::kSampleRate / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SynthesizeEveryClip)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        auto pcm = audio::Synthesize(name);
        benchmark::DoNotOptimize(pcm.data());
    }
}
BENCHMARK_CAPTURE(BM_SynthesizeClip, bg_restaurant, "bg_restaurant")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, bg_office, "bg_office")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, ultra_fart, "ultra_fart")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, waitress_voice_09, "waitress_voice_09")->Unit(benchmark::kMillisecond);

void BM_ClipLengthOfEveryClip(benchmark::State& state) {
    const std::vector<std::string> names = audio::ClipNames();
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(audio::ClipLength(name));
}
BENCHMARK(BM_ClipLengthOfEveryClip)->Unit(benchmark::kMicrosecond);

} // namespace
