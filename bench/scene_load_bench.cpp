// Loading a scene of many top-level objects, against nlohmann's parse of the same file. The load
// must grow linearly: twice the objects, at most about twice the time (the per-object figure,
// items per second, stays flat from 20k to 80k objects).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;

// A content folder holding one scene of `count` roots, each with a child, as a street of props.
struct WideScene {
    fs::path root;
    std::string text;

    explicit WideScene(int count) {
        root = fs::temp_directory_path() / ("fps_scene_load_bench_" + std::to_string(count));
        fs::create_directories(root / "scenes");
        std::ostringstream out;
        out << "{\"objects\": [\n";
        for (int i = 0; i < count; ++i) {
            if (i > 0) out << ",\n";
            out << R"({"name": "Prop)" << i << R"(", "position": [)" << i % 100 << ", 0, " << i / 100
                << R"(], "children": [{"name": "Top", "position": [0, 1, 0]}]})";
        }
        out << "\n]}\n";
        text = out.str();
        std::ofstream(root / "scenes" / "Wide.json") << text;
    }
    ~WideScene() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_LoadScene(benchmark::State& state) {
    const WideScene scene(static_cast<int>(state.range(0)));
    const eng::LogCapture quiet;  // the folder has no settings file: one expected line
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<eng::World>();
        eng::Scenes scenes(*world, scene.root);
        state.ResumeTiming();
        if (!scenes.Load("Wide", eng::Scenes::LoadMode::Additive)) state.SkipWithError("did not load");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_RawNlohmannParse(benchmark::State& state) {
    const WideScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(scene.text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawNlohmannParse)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
