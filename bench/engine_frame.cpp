/*
 * Times whole engine frames over many ticking components and suspended coroutines, and reports the
 * time per component as well as per frame.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    void LateUpdate() override { benchmark::DoNotOptimize(ticks); }
};

// Holds the counter by reference across every suspension, so the counter must outlive the last
// resume.
engine::Routine WaitForever(int& resumes) {
    for (;;) {
        ++resumes;
        co_await engine::NextFrame{};
    }
}

// One frame with 10,000 updating components on 1,000 objects and 1,000 routines waiting a frame.
void FrameLoop(benchmark::State& state) {
    engine::Engine engine;
    constexpr int kComponents = 10000;
    constexpr int kRoutines = 1000;
    int resumes = 0;
    for (int i = 0; i < kComponents / 10; ++i) {
        engine::GameObject* object = engine::GameObject::Create("object");
        for (int j = 0; j < 10; ++j)
            object->AddComponent<Ticker>();
    }
    // This extra Ticker is not counted in kComponents.
    auto& host = engine::GameObject::Create("host")->AddComponent<Ticker>();
    for (int i = 0; i < kRoutines; ++i)
        host.StartRoutine(WaitForever(resumes));
    // Run before the loop, so that one-off first-frame work stays out of the timing.
    engine.Frame(0.02f);
    for (auto _ : state)
        engine.Frame(0.02f);
    // Inverting the rate gives seconds per component, routine cost included: a 100 us frame over
    // 10,000 components gives 1e-8, or 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(FrameLoop)->Unit(benchmark::kMicrosecond);

} // namespace
