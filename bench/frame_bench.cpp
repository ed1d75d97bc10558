// One frame of the world over 10,000 objects, each with one component whose Update does nothing,
// beside the bare cost of calling those same Updates in a plain loop.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

constexpr int kObjects = 10000;

struct Idle : eng::Component {
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_WorldFrame10k(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < kObjects; ++i) world.CreateObject("Idle").AddComponent<Idle>();
    world.Step(1.0 / 60.0);  // everything started
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_WorldFrame10k)->Unit(benchmark::kMicrosecond);

void BM_RawUpdateLoop10k(benchmark::State& state) {
    eng::World world;
    std::vector<eng::Component*> components;
    for (int i = 0; i < kObjects; ++i) components.push_back(&world.CreateObject("Idle").AddComponent<Idle>());
    for (auto _ : state)
        for (eng::Component* c : components) c->Update();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RawUpdateLoop10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
