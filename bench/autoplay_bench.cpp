// The whole game at the fixed 60 Hz step: the bot plays mission 1 headless from the splash to the
// result dialog, beside the bare engine stepping an empty scene for as many frames in the same
// run. "sim_x" is simulated seconds per wall second (the target is 50 and more in the release
// build); "peak_MB" is the process's peak resident memory once the mission is over (target under
// 150). Run from the repository root: it reads content/.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/play_session.h"
#include "bench/empty_content.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = eng::Runtime::kFixedFrame;
std::int64_t missionFrames = 0;  // how long the last mission took, for the empty run

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_AutoplayMission1(benchmark::State& state) {
    if (!fs::is_regular_file("content/scenes/GamePlay.json")) {
        state.SkipWithError("run from the repository root, where content/ is");
        return;
    }
    app::RegisterComponents();
    eng::LogCapture quiet;  // the run's own log lines stay out of the report
    std::int64_t frames = 0;
    bool completed = true;
    for (auto _ : state) {
        eng::Runtime runtime(eng::RuntimeOptions{"content", std::nullopt, 7});
        app::PlayOptions play;
        play.autoplay = true;
        play.mode = 0;
        play.level = 0;
        play.timeLimit = 600;
        std::ostringstream out, err;
        app::PlaySession session(runtime, play, nullptr, "content", 7, out, err);
        session.Prepare("Splash");
        runtime.scenes().Load("Splash", eng::Scenes::LoadMode::Single);
        frames = 0;
        do {
            runtime.Step(kFrame);
            ++frames;
        } while (!session.AfterFrame(kFrame));
        completed = completed && session.Finish() == app::kPlayOk;
    }
    missionFrames = frames;
    if (!completed) state.SkipWithError("the bot did not complete the mission");
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["sim_x"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_AutoplayMission1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_EmptySceneSameLength(benchmark::State& state) {
    eng::LogCapture quiet;
    const std::int64_t frames = missionFrames > 0 ? missionFrames : 3600;
    for (auto _ : state) {
        eng::Runtime runtime(eng::RuntimeOptions{bench::EmptyContent("autoplay-bench"), std::nullopt, 7});
        runtime.scenes().Load("Empty", eng::Scenes::LoadMode::Single);
        for (std::int64_t i = 0; i < frames; ++i) runtime.Step(kFrame);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["sim_x"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptySceneSameLength)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
