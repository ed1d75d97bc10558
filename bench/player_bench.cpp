// What the player costs a frame: the last mission with 30 enemies walking the streets and the
// player walking a small circle under the scripted thumbs (stick forward, a steady look to the
// side), beside the same frame with the player's components taken off its rig (the capsule, the
// transforms and the cameras stay), in the same run. The difference is printed as the player's
// share; the target is under 0.1 ms of CPU on one core. Run from the repository root (it reads
// content/): taskset -c 2 build/release/bench/player_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/instruction_counter.h"
#include "bench/mission_start.h"
#include "engine/content/spawn.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "game/mission/characters_holder_script.h"
#include "game/opponents/enemy.h"
#include "game/player/playercontroller.h"
#include "game/registry.h"
#include "game/session/loading_script.h"

namespace {

constexpr int kEnemies = 30;
constexpr double kFrame = eng::Runtime::kFixedFrame;
constexpr const char* kWithPlayer = "BM_PlayerFrame";
constexpr const char* kWithoutPlayer = "BM_PlayerFrame_WithoutThePlayer";

// Everything the rig runs for the player, off: its own components, animators, clip and sound
// players, and the heal kit beside it. What stays is what the rest of the frame meets of it: where
// it stands, its capsule and its cameras.
void TakeThePlayerOff(eng::World& world, eng::SceneObject& player, eng::SceneObject& rig) {
    std::vector<eng::Component*> off = player.GetComponentsInChildren<eng::Component>(true);
    if (eng::Transform* kit = rig.transform().Find("HealKit"))
        for (eng::Component* c : kit->object().GetComponentsInChildren<eng::Component>(true))
            off.push_back(c);
    for (eng::Component* c : off)
        if (dynamic_cast<eng::Camera*>(c) == nullptr && dynamic_cast<eng::CharacterMover*>(c) == nullptr)
            world.DestroyNow(c);
}

struct Town {
    std::unique_ptr<eng::Runtime> runtime;
    eng::ScriptedInput* thumbs = nullptr;
    std::vector<eng::NavAgent*> walkers;

    bool Build(bool withPlayer) {
        game::RegisterGameComponents(eng::ComponentRegistry::Global());
        eng::RuntimeOptions o;
        o.seed = 3;
        o.offline = true;
        runtime = std::make_unique<eng::Runtime>(o);
        thumbs = &runtime->input().AddSource<eng::ScriptedInput>();
        runtime->prefs().SetFloat("Player_MoveSpeed", 10.0f);
        if (!bench::StartMission(*runtime, 7)) return false;  // the last mission: 8 enemies of its own

        eng::World& world = runtime->world();
        eng::SceneObject* gunman = runtime->scenes().Template("enemies/Gunman");
        if (gunman == nullptr) return false;
        for (int i = static_cast<int>(world.FindObjectsOfType<game::Enemy>(true).size()); i < kEnemies; ++i)
            eng::Spawn(*gunman,
                       bench::kCrossings[static_cast<size_t>(i) % bench::kCrossings.size()] +
                           eng::Vec3(0.8f * (i % 3), 0, 0),
                       eng::Quat(1, 0, 0, 0));
        for (game::Enemy* e : world.FindObjectsOfType<game::Enemy>(true))
            walkers.push_back(e->object().GetComponent<eng::NavAgent>());
        if (walkers.size() != kEnemies) return false;
        bench::SendWalking(walkers, 0);

        // A player who cannot die, so the run never ends while it is measured.
        if (auto* player = world.FindObjectOfType<game::playercontroller>())
            player->maxhitpoints = player->hitpoints = 1e9f;
        thumbs->SetAxis("Vertical", 1.0f);
        thumbs->SetAxis("Mouse X", 0.3f);  // 3 degrees a frame: a circle a few metres across
        game::CharactersHolderScript& holder = *game::CharactersHolderScript::I;
        if (!withPlayer) TakeThePlayerOff(world, *holder.Player, *holder.PlayerParent);
        for (int i = 0; i < 60; ++i) runtime->Step(kFrame);
        return true;
    }
};

void RunFrames(benchmark::State& state, bool withPlayer) {
    if (!std::filesystem::is_regular_file("content/scenes/GamePlay.json"))
        return state.SkipWithError("run from the repository root, where content/ is");
    eng::LogCapture quiet;
    Town town;
    if (!town.Build(withPlayer)) return state.SkipWithError("the mission did not start with 30 enemies");
    const eng::Vec3 start = game::CharactersHolderScript::I->Player->transform().position();
    float farthest = 0.0f;
    int frames = 0, round = 0;
    bench::InstructionCounter instructions;
    instructions.Start();
    for (auto _ : state) {
        town.runtime->Step(kFrame);
        if (++frames % 600 == 0) {  // about when the nearest enemies have arrived
            state.PauseTiming();
            bench::SendWalking(town.walkers, ++round);
            state.ResumeTiming();
        }
        if (frames % 16 == 0)  // far below a frame's cost: left in the timing
            farthest = std::max(
                farthest,
                glm::distance(start, game::CharactersHolderScript::I->Player->transform().position()));
    }
    instructions.AddTo(state);
    int walking = 0;
    for (const eng::NavAgent* w : town.walkers) walking += w != nullptr && glm::length(w->velocity()) > 0.1f;
    state.counters["enemies_walking"] = walking;
    state.counters["player_moved_m"] = farthest;  // 0 without the player: nothing walks it
}

void BM_PlayerFrame(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_PlayerFrame_WithoutThePlayer(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_PlayerFrame_WithoutThePlayer)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The console's table, and each run's CPU time per frame kept for the share printed after it.
class ShareReporter : public benchmark::ConsoleReporter {
  public:
    ShareReporter() : ConsoleReporter(OO_Tabular) {}  // no colour codes: the figures end up in notes
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                cpuMicroseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
                const auto counted = run.counters.find("instructions");
                if (counted != run.counters.end())
                    instructions[run.run_name.function_name] = counted->second.value;
            }
    }
    std::map<std::string, double> cpuMicroseconds;
    std::map<std::string, double> instructions;  // per frame, where the machine counts them
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto with = reporter.cpuMicroseconds.find(kWithPlayer);
    const auto without = reporter.cpuMicroseconds.find(kWithoutPlayer);
    if (with == reporter.cpuMicroseconds.end() || without == reporter.cpuMicroseconds.end()) return 0;
    const double share = with->second - without->second;
    std::printf("player's share of the frame: %.1f us of CPU (%.1f%% of %.1f us; target under 100 us)\n",
                share, 100.0 * share / with->second, with->second);
    // The steadier figure on a loaded machine, where the counters can be read.
    if (reporter.instructions.count(kWithPlayer) != 0 && reporter.instructions.count(kWithoutPlayer) != 0) {
        const double a = reporter.instructions[kWithPlayer], b = reporter.instructions[kWithoutPlayer];
        std::printf(
            "player's share in instructions: %.0f of %.0f a frame (%.1f%%, about %.1f us of the frame "
            "above)\n",
            a - b, a, 100.0 * (a - b) / a, with->second * (a - b) / a);
    }
    return 0;
}
