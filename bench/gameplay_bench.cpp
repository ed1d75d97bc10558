// The gameplay scene as the game uses it, beside the bare engine with an empty scene in the same
// run: loading the town with the player scene on top (files parsed, clips made, objects made, the
// walkable mesh read baked, or built, or read back from its disk cache), one frame of a level with
// 30 enemies walking the streets, and the frame-time trace of a scripted first mission from its
// first gameplay frame to its result dialog. Run from the repository root: it reads content/.
// The load figures are for one core: taskset -c 2 build/release/bench/gameplay_bench.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "bench/empty_content.h"
#include "bench/mission_start.h"
#include "engine/content/spawn.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/runtime/runtime.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/game_play_script.h"
#include "game/mission/ui_holder_script.h"
#include "game/opponents/enemy.h"
#include "game/registry.h"
#include "game/session/loading_script.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWalkers = 30;
constexpr double kFrame = eng::Runtime::kFixedFrame;

fs::path ScratchDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("fps-gameplay-bench-" + std::string(name));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::unique_ptr<eng::Runtime> MakeRuntime(const fs::path& content,
                                          std::optional<fs::path> dataDir = std::nullopt) {
    game::RegisterGameComponents(eng::ComponentRegistry::Global());
    eng::RuntimeOptions o;
    o.contentRoot = content;
    o.dataDir = std::move(dataDir);
    o.seed = 1;
    return std::make_unique<eng::Runtime>(o);
}

bool HaveContent(benchmark::State& state) {
    if (fs::is_regular_file("content/scenes/GamePlay.json")) return true;
    state.SkipWithError("run from the repository root, where content/ is");
    return false;
}

// ---------------------------------------------------------------- loading

void BM_LoadEmptyScene(benchmark::State& state) {
    eng::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = MakeRuntime(bench::EmptyContent("gameplay-bench"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(runtime->scenes().Load("Empty", eng::Scenes::LoadMode::Single));
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadEmptyScene)->Unit(benchmark::kMillisecond);

void LoadGamePlay(benchmark::State& state, const fs::path& content, const std::optional<fs::path>& dataDir) {
    eng::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = MakeRuntime(content, dataDir);
        state.ResumeTiming();
        bool ok = runtime->scenes().Load("GamePlay", eng::Scenes::LoadMode::Single);
        ok =
            ok && runtime->scenes().Load(game::GamePlayScript::kPlayerScene, eng::Scenes::LoadMode::Additive);
        if (!ok || runtime->navigation().navMesh() == nullptr)
            state.SkipWithError("the gameplay scene did not load");
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
}

// The shipped content without its baked meshes.
const fs::path& UnbakedContent() {
    static const fs::path root = [] {
        const fs::path dir = ScratchDir("unbaked");
        fs::copy("content", dir, fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(dir / "scenes"))
            if (entry.path().extension() == ".navmesh") fs::remove(entry.path());
        return dir;
    }();
    return root;
}

// A cold first start as shipped: the town's mesh is read from the file baked beside it.
void BM_LoadGamePlay_MeshBaked(benchmark::State& state) {
    if (!HaveContent(state)) return;
    if (!fs::exists("content/scenes/GamePlay.navmesh")) return state.SkipWithError("the town is not baked");
    LoadGamePlay(state, "content", std::nullopt);
}
BENCHMARK(BM_LoadGamePlay_MeshBaked)->Unit(benchmark::kMillisecond);

// No baked mesh, no cache on disk, and the last run's mesh is gone with its runtime: it is built.
void BM_LoadGamePlay_MeshBuilt(benchmark::State& state) {
    if (HaveContent(state)) LoadGamePlay(state, UnbakedContent(), std::nullopt);
}
BENCHMARK(BM_LoadGamePlay_MeshBuilt)->Unit(benchmark::kMillisecond);

// Every start after the first on a device without the baked file: the mesh comes from the cache.
void BM_LoadGamePlay_MeshFromCache(benchmark::State& state) {
    if (!HaveContent(state)) return;
    const fs::path data = ScratchDir("data");
    {
        eng::LogCapture quiet;
        MakeRuntime(UnbakedContent(), data)->scenes().Load("GamePlay", eng::Scenes::LoadMode::Single);
    }
    LoadGamePlay(state, UnbakedContent(), data);
}
BENCHMARK(BM_LoadGamePlay_MeshFromCache)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- one frame

void BM_FrameEmptyScene(benchmark::State& state) {
    eng::LogCapture quiet;
    auto runtime = MakeRuntime(bench::EmptyContent("gameplay-bench"));
    runtime->scenes().Load("Empty", eng::Scenes::LoadMode::Single);
    for (int i = 0; i < 60; ++i) runtime->Step(kFrame);
    for (auto _ : state) runtime->Step(kFrame);
}
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMicrosecond);

// The last mission (8 enemies) played from the splash as the game does, with 22 more of its
// gunmen spawned on the streets: 30 agents walking, the player rig and the HUD live.
void BM_FrameLevel30Walkers(benchmark::State& state) {
    if (!HaveContent(state)) return;
    eng::LogCapture quiet;
    auto runtime = MakeRuntime("content");
    if (!bench::StartMission(*runtime, 7)) return state.SkipWithError("the mission did not start");

    eng::SceneObject* gunman = runtime->scenes().Template("enemies/Gunman");
    for (int i = static_cast<int>(runtime->world().FindObjectsOfType<game::Enemy>(true).size()); i < kWalkers;
         ++i)
        eng::Spawn(*gunman,
                   bench::kCrossings[static_cast<size_t>(i) % bench::kCrossings.size()] +
                       eng::Vec3(0.8f * (i % 3), 0, 0),
                   eng::Quat(1, 0, 0, 0));
    std::vector<eng::NavAgent*> walkers;
    for (game::Enemy* e : runtime->world().FindObjectsOfType<game::Enemy>(true))
        walkers.push_back(e->object().GetComponent<eng::NavAgent>());
    if (walkers.size() != kWalkers) return state.SkipWithError("not 30 walkers");
    int round = 0;
    bench::SendWalking(walkers, round);
    for (int i = 0; i < 60; ++i) runtime->Step(kFrame);

    int frames = 0;
    for (auto _ : state) {
        runtime->Step(kFrame);
        if (++frames % 600 == 0) {  // about when the nearest have arrived
            state.PauseTiming();
            bench::SendWalking(walkers, ++round);
            state.ResumeTiming();
        }
    }
    int moving = 0;
    for (const eng::NavAgent* w : walkers) moving += glm::length(w->velocity()) > 0.1f ? 1 : 0;
    state.counters["walking"] = moving;
}
BENCHMARK(BM_FrameLevel30Walkers)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- a whole mission

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The first mission played from the splash with a kill every second until its target is met,
// then on to the complete dialog: music, kill sounds, the last kill's banner and sting, the
// result music. Each iteration is one whole run; the counters are the CPU time of its longest
// frame and of its frames on average, beside the empty scene's frame above.
void BM_MissionFrameTrace(benchmark::State& state) {
    if (!HaveContent(state)) return;
    eng::LogCapture quiet;
    double longest = 0.0, total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = MakeRuntime("content");
        if (!bench::StartMission(*runtime, 0)) return state.SkipWithError("the mission did not start");
        state.ResumeTiming();
        game::GamePlayScript& mission = *game::GamePlayScript::I;
        const eng::Ref<eng::SceneObject> dialog = game::UIHolderScript::I->MissionCompleteDialogue;
        longest = total = 0.0;
        frames = 0;
        for (; frames < 60 * 60 && !dialog->activeInHierarchy(); ++frames) {
            if (frames % 60 == 30 && mission.EnemiesTokill > 0) {
                --mission.EnemiesTokill;
                mission.CheckMissionComplate();
            }
            const double start = ThreadCpuMs();
            runtime->Step(kFrame);
            const double spent = ThreadCpuMs() - start;
            longest = std::max(longest, spent);
            total += spent;
        }
        if (!dialog->activeInHierarchy()) return state.SkipWithError("the mission never reached its dialog");
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["mean_frame_ms"] = total / std::max(frames, 1);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_MissionFrameTrace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
