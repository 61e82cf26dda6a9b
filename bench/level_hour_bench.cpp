// One hour of simulated play of each level at 60 fps (216,000 frames) with a scripted player
// who pushes and holds, restarting the level whenever a play ends. Target: at most 0.25 s of
// CPU per simulated hour. Run: build/release/bench/sp_bench --benchmark_filter=LevelHour
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "level/level_controller.h"
#include "scenes/scenes.h"

namespace {

void PlayOneHour(int level) {
    engine::Random::Seed(42);
    auto store = engine::SettingsStore::InMemory();
    engine::Engine engine;
    engine.settings = store.get();
    // A returning player: the tutorials, which stop the clock until tapped, were seen before.
    for (const char* key : {"FirstTimeLoaded", "FirstTimeRawFoodLoaded", "FirstTimeBirdLoaded"}) store->SetInt(key, 1);
    RegisterGameScenes(engine);
    engine.LoadScene(level);
    constexpr int kFrames = 216000;
    int sinceStart = 0;
    for (int frame = 0; frame < kFrames; ++frame, ++sinceStart) {
        LevelController* c = RunningLevelController();
        if (c && c->gameOver) {
            engine.QueueAction([level] { engine::SceneManager::LoadScene(level); });
            sinceStart = -1;
        } else if (c) {
            // Push for 1.2 s every 3 s; a hold click every 7 s.
            const int phase = sinceStart % 180;
            if (phase == 30) engine.QueuePointerDown(&c->pushBtn->gameObject());
            if (phase == 102) engine.QueuePointerUp(&c->pushBtn->gameObject());
            if (sinceStart % 420 == 200) {
                engine::GameObject* hold = &c->holdBtn->gameObject();
                engine.QueuePointerDown(hold);
                engine.QueuePointerUp(hold);
                engine.QueueClick(hold);
            }
        }
        engine.Step(1.0 / 60);
    }
}

void BM_LevelHour(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) PlayOneHour(level);
}
BENCHMARK(BM_LevelHour)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
