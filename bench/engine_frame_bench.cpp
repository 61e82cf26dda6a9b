// One engine frame with 100 objects, 50 waiting routines (mixed waits) and 20 timed
// invocations, beside a hand-written loop doing the same amount of bookkeeping.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

class Busy : public ComponentOf<Busy> {
public:
    const char* TypeName() const override { return "Busy"; }
    int updates = 0;
    int calls = 0;
    void Update() override { ++updates; }
    void Called() { ++calls; }
    // The three routines loop for ever, so none finishes during the measurement and the number of
    // waiting routines stays constant.
    Routine Frames() {
        for (;;) co_await NextFrame();
    }
    Routine Seconds(float s) {
        for (;;) co_await WaitForSeconds(s);
    }
    Routine EndOfFrames() {
        for (;;) co_await WaitForEndOfFrame();
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Busy*> busy;
    engine.RegisterScene(0, "Bench", [&](Scene& s) {
        GameObject* root = s.CreateObject("Root");
        // The root and 99 children make the 100 objects; the root carries no Busy, which leaves 99
        // updates a frame, as in the loop below.
        for (int i = 0; i < 99; ++i) busy.push_back(root->AddChild("O" + std::to_string(i))->AddComponent<Busy>());
    });
    engine.LoadScene(0);
    engine.Step(1.0 / 60);
    for (int i = 0; i < 50; ++i) {
        Busy* b = busy[static_cast<size_t>(i)];
        // Fifty routines split into 17 per-frame, 17 timed and 16 end-of-frame waits. The timed
        // ones wait 0.05 to 0.35 s: i = 4 gives 0.05 * 5 = 0.25 s.
        if (i % 3 == 0) b->StartCoroutine(b->Frames());
        else if (i % 3 == 1) b->StartCoroutine(b->Seconds(0.05f * static_cast<float>(i % 7 + 1)));
        else b->StartCoroutine(b->EndOfFrames());
    }
    for (int i = 0; i < 20; ++i) {
        Busy* b = busy[static_cast<size_t>(i)];
        // Staggered times keep the calls from bunching in one frame: i = 0 passes 0 and 0.5 s, i =
        // 19 passes 1.9 and 2.4 s.
        b->InvokeRepeating("Called", &Busy::Called, 0.1f * static_cast<float>(i), 0.5f + 0.1f * static_cast<float>(i));
    }
    for (auto _ : state) engine.Step(1.0 / 60);
    state.counters["routines"] = engine.scheduler().LiveRoutines();
}
BENCHMARK(BM_EngineFrame);

// The same work without an engine: 99 virtual updates, 50 wait checks, 20 due checks.
struct Item {
    virtual ~Item() = default;
    virtual void Update() { ++n; }
    int n = 0;
};
void BM_HandWrittenLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 99; ++i) items.push_back(std::make_unique<Item>());
    std::vector<double> wake(50, 0), due(20, 0);
    double t = 0;
    int fired = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        for (auto& it : items) it->Update();
        // A wait restarts from the current time, so it comes due about every sixth frame.
        for (auto& w : wake)
            if (t >= w) { w = t + 0.1; ++fired; }
        // A due time advances from its own last value, not from t, so lateness does not add up: on
        // average one firing in 42 frames.
        for (auto& d : due)
            if (t >= d) { d += 0.7; ++fired; }
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(BM_HandWrittenLoop);

} // namespace
