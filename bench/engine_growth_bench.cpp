// How the engine's costs grow with the work: unloading a scene of N objects that each own a
// routine and a timed invocation, and destroying N siblings in one frame, for N from 10 to
// 10,000. Each reports its fitted complexity (BigO), which should stay linear.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"

using namespace engine;

namespace {

class Owner : public ComponentOf<Owner> {
public:
    const char* TypeName() const override { return "Owner"; }
    void Awake() override {
        StartCoroutine(Wait());
        InvokeRepeating("Tick", &Owner::Tick, 1.0f, 1.0f);
    }
    void Tick() { ++ticks; }
    Routine Wait() {
        for (;;) co_await WaitForSeconds(10);
    }
    int ticks = 0;
};

// Scene 0 holds N objects under one root, each with an Owner; scene 1 is empty.
std::unique_ptr<Engine> OwnersScene(int objects) {
    auto engine = std::make_unique<Engine>();
    engine->RegisterScene(0, "Busy", [objects](Scene& s) {
        GameObject* root = s.CreateObject("Root");
        for (int i = 0; i < objects; ++i) root->AddChild("O" + std::to_string(i))->AddComponent<Owner>();
    });
    engine->RegisterScene(1, "Empty", [](Scene&) {});
    return engine;
}

void BM_UnloadObjectsWithRoutinesAndInvocations(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = OwnersScene(objects);
        engine->LoadScene(0);
        engine->Step(1.0 / 60);
        state.ResumeTiming();
        engine->LoadScene(1);  // outside a frame: the busy scene is unloaded at once
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(objects);
}
BENCHMARK(BM_UnloadObjectsWithRoutinesAndInvocations)
    ->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// Every child of one object destroyed in the same frame, in the order they were made (bare
// objects, or objects that own a routine and an invocation): the frame that flushes the
// destroys is timed.
void DestroySiblingsInOneFrame(benchmark::State& state, bool owning) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        engine->RegisterScene(0, "Siblings", [objects, owning](Scene& s) {
            GameObject* root = s.CreateObject("Root");
            for (int i = 0; i < objects; ++i) {
                GameObject* child = root->AddChild("O" + std::to_string(i));
                if (owning) child->AddComponent<Owner>();
            }
        });
        engine->LoadScene(0);
        engine->Step(1.0 / 60);
        for (const auto& child : engine->ActiveScene()->Find("Root")->children()) Destroy(child.get());
        state.ResumeTiming();
        engine->Step(1.0 / 60);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(objects);
}
void BM_DestroySiblingsInOneFrame(benchmark::State& state) { DestroySiblingsInOneFrame(state, false); }
void BM_DestroyOwningSiblingsInOneFrame(benchmark::State& state) { DestroySiblingsInOneFrame(state, true); }
BENCHMARK(BM_DestroySiblingsInOneFrame)
    ->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DestroyOwningSiblingsInOneFrame)
    ->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

} // namespace
