// Parsing content JSON into our line-numbered tree (with its duplicate-key check) against
// nlohmann's own parse of the same text. Target: one object of 100,000 members checked in well
// under a second; the cost per member should stay flat as the object grows.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/content/json_tree.h"

namespace {

std::string WideObject(int members) {
    std::string text = "{\n";
    for (int i = 0; i < members; ++i) {
        if (i > 0) text += ",\n";
        text += "  \"member" + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "\n}\n";
}

void BM_ParseJson(benchmark::State& state) {
    const std::string text = WideObject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        eng::ParsedJson parsed = eng::ParseJson(text);
        if (!parsed.problems.empty()) state.SkipWithError("unexpected problem");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseJson)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_RawNlohmannParse(benchmark::State& state) {
    const std::string text = WideObject(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawNlohmannParse)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
