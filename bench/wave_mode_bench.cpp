// The heaviest level-less frame: the wave mode's arena with 40 enemies running at the player and
// shooting once they stop, beside the same frame with the wave components taken off (the wave
// system, its spawner and the countdown), in the same run. Run from the repository root: it reads
// content/.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/instruction_counter.h"
#include "bench/mission_start.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/enemy_wave_system_script.h"
#include "game/mission/spawn_enemies_script.h"
#include "game/mission/tdm_time_handler_script.h"
#include "game/opponents/enemy.h"
#include "game/player/playercontroller.h"
#include "game/progress/player_pref_manager.h"
#include "game/registry.h"

namespace {

constexpr double kFrame = eng::Runtime::kFixedFrame;
constexpr int kEnemies = 40;

struct Arena {
    std::unique_ptr<eng::Runtime> runtime;

    bool Build(bool withWaves) {
        game::RegisterGameComponents(eng::ComponentRegistry::Global());
        eng::RuntimeOptions o;
        o.seed = 3;
        o.offline = true;
        runtime = std::make_unique<eng::Runtime>(o);
        eng::World& world = runtime->world();
        runtime->prefs().SetInt("VeryFirstTimeEntery", 1);
        runtime->prefs().SetInt("SelectedMode", 1);
        // The progress store the splash would have left behind, then the gameplay scene itself.
        eng::SceneObject& store = world.CreateObject("PlayerPrefManager");
        store.AddComponent<game::PlayerPrefManager>();
        store.KeepAcrossScenes();
        if (!runtime->scenes().Load("GamePlay", eng::Scenes::LoadMode::Single)) return false;
        for (int i = 0; i < 600 && !bench::PlayerActive(); ++i) runtime->Step(kFrame);
        if (!bench::PlayerActive() || !game::EnemyWaveSystemScript::I) return false;

        // The rest of the 40 in one request, all running at the player's point.
        game::EnemyWaveSystemScript& waves = *game::EnemyWaveSystemScript::I;
        waves.EnemiesLeft = kEnemies - waves.AliveEnemies;
        waves.EnemiesToSpawn = kEnemies;
        auto* spawner = world.FindObjectOfType<game::SpawnEnemiesScript>();
        if (spawner == nullptr) return false;
        spawner->SpawnEnemies();
        // A player who cannot die, so the run never ends while it is measured.
        if (auto* player = world.FindObjectOfType<game::playercontroller>())
            player->maxhitpoints = player->hitpoints = 1e9f;
        if (!withWaves) {
            for (auto* c : world.FindObjectsOfType<game::SpawnEnemiesScript>(true)) world.DestroyNow(c);
            for (auto* c : world.FindObjectsOfType<game::TDMTimeHandlerScript>(true)) world.DestroyNow(c);
            for (auto* c : world.FindObjectsOfType<game::EnemyWaveSystemScript>(true)) world.DestroyNow(c);
        }
        for (int i = 0; i < 300; ++i) runtime->Step(kFrame);  // they reach their stop distance
        return true;
    }
};

void RunFrames(benchmark::State& state, bool withWaves) {
    if (!std::filesystem::is_regular_file("content/scenes/GamePlay.json"))
        return state.SkipWithError("run from the repository root, where content/ is");
    eng::LogCapture quiet;
    Arena arena;
    if (!arena.Build(withWaves)) return state.SkipWithError("the wave arena did not start");
    bench::InstructionCounter instructions;
    instructions.Start();
    for (auto _ : state) arena.runtime->Step(kFrame);
    instructions.AddTo(state);
    int alive = 0;
    for (const game::Enemy* e : arena.runtime->world().FindObjectsOfType<game::Enemy>())
        alive += e->IsDead ? 0 : 1;
    state.counters["enemies"] = alive;
}

void BM_WaveModeFrame(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_WaveModeFrame_WithoutWaves(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_WaveModeFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_WaveModeFrame_WithoutWaves)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
