// Every frame of three whole runs at the fixed 60 Hz step, played by the bot from the splash: the
// first mission to its result, the wave arena for ten waves and the timed arena to its clock's
// end. Each frame's thread CPU time is taken around the game's own step only (the bot thinks
// between frames and is left out), and the distribution is printed as counters: p50, p99, p99.9
// and max in milliseconds, and the frames over 2 ms. A phone core is 3-5 times slower than one
// core here, so 2 ms here is well inside a 60 Hz frame there. The label carries the same figures
// measured before this work (one pinned core, release, on a machine loaded by other builds).
// Run from the repository root on one pinned core: taskset -c N build/release/bench/frame_trace_bench
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/play_session.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace {

constexpr double kFrame = eng::Runtime::kFixedFrame;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Run {
    const char* name;
    int mode;
    int waves;           // the wave arena stops after this many; the others play to their result
    const char* before;  // the same run's figures before this work, measured on the same machine
};

// The frame times of one run, milliseconds; empty when the run did not reach its end.
std::vector<double> TraceRun(const Run& run, bool& reachedEnd) {
    eng::Runtime runtime(eng::RuntimeOptions{"content", std::nullopt, 7});
    app::PlayOptions play;
    play.autoplay = true;
    play.mode = run.mode;
    play.level = 0;
    play.waves = run.waves;
    play.timeLimit = 900;
    std::ostringstream out, err;
    app::PlaySession session(runtime, play, nullptr, "content", 7, out, err);
    session.Prepare("Splash");
    runtime.scenes().Load("Splash", eng::Scenes::LoadMode::Single);
    std::vector<double> frames;
    do {
        const double start = ThreadCpuMs();
        runtime.Step(kFrame);
        frames.push_back(ThreadCpuMs() - start);
    } while (!session.AfterFrame(kFrame));
    session.Finish();
    reachedEnd = session.over();
    return frames;
}

double Quantile(const std::vector<double>& sorted, double q) {
    const size_t at =
        std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())));
    return sorted[at];
}

void BM_FrameTrace(benchmark::State& state, Run run) {
    if (!std::filesystem::is_regular_file("content/scenes/GamePlay.json")) {
        state.SkipWithError("run from the repository root, where content/ is");
        return;
    }
    app::RegisterComponents();
    eng::LogCapture quiet;
    std::vector<double> frames;
    bool reachedEnd = false;
    for (auto _ : state) frames = TraceRun(run, reachedEnd);
    if (!reachedEnd || frames.empty()) {
        state.SkipWithError("the run stopped before its end");
        return;
    }
    // The splash and menu frames count too: a player sees them.
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["p50_ms"] = Quantile(sorted, 0.50);
    state.counters["p99_ms"] = Quantile(sorted, 0.99);
    state.counters["p999_ms"] = Quantile(sorted, 0.999);
    state.counters["max_ms"] = sorted.back();
    state.counters["over_2ms"] =
        static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 2.0; }));
    state.SetLabel(std::string("before: ") + run.before);
}

BENCHMARK_CAPTURE(BM_FrameTrace, Mission1,
                  Run{"mission 1", 0, 1000, "p50 0.044 p99 0.27 p99.9 1.71 max 5.92 ms, 1 over 2 ms"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FrameTrace, WaveArena10Waves,
                  Run{"wave arena", 1, 10, "p50 0.24 p99 0.45 p99.9 0.82 max 5.55 ms, 2 over 2 ms"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FrameTrace, TimedArena,
                  Run{"timed arena", 2, 1000, "p50 0.21 p99 0.44 p99.9 0.67 max 4.30 ms, 2 over 2 ms"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
