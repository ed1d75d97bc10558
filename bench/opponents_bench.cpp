// One frame of the town with its opponents: enemy agents walking and running the streets, a fifth
// of them marksmen firing bullets that ray-cast their way through the town, and as many civilians
// wandering, beside the same objects with the game's components taken off (the engine's own cost:
// crowd, animation, physics) in the same run. 25, 100 and 400 agents show how the cost grows.
// Run from the repository root: it reads content/.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/instruction_counter.h"
#include "engine/content/spawn.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/runtime/runtime.h"
#include "game/mission/game_play_script.h"
#include "game/opponents/civilians.h"
#include "game/opponents/enemy.h"
#include "game/opponents/look_at_chest_and_object_script.h"
#include "game/registry.h"

namespace {

constexpr double kFrame = eng::Runtime::kFixedFrame;

// Street crossings the agents head for; each round they shift one place.
const std::vector<eng::Vec3> kCrossings = {{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20},
                                           {-60, 0, -60}, {60, 0, -60}, {-60, 0, 60}, {60, 0, 60},
                                           {0, 0, -60},   {0, 0, 60},   {-60, 0, 0},  {60, 0, 0}};
const float kStreets[] = {-60.0f, -20.0f, 20.0f, 60.0f};

// Somewhere along one of the north-south streets.
eng::Vec3 StreetPoint(int i) {
    const float x = kStreets[i % 4] + 0.9f * static_cast<float>((i / 4) % 3 - 1);
    const float z = -55.0f + static_cast<float>((i * 37) % 110);
    return {x, 0.0f, z};
}

struct Town {
    std::unique_ptr<eng::Runtime> runtime;
    std::vector<eng::SceneObject*> targets;
    std::vector<eng::NavAgent*> agents;
    bool game = true;
    int round = 0;

    bool Build(int enemies, bool withGame) {
        game = withGame;
        game::RegisterGameComponents(eng::ComponentRegistry::Global());
        eng::RuntimeOptions o;
        o.seed = 1;
        runtime = std::make_unique<eng::Runtime>(o);
        if (!runtime->scenes().Load("GamePlay", eng::Scenes::LoadMode::Single)) return false;
        eng::World& world = runtime->world();
        // No progress store here, so the controller does not start the mission: the town is
        // switched on by hand.
        if (!game::GamePlayScript::I || !game::GamePlayScript::I->Env) return false;
        game::GamePlayScript::I->Env->SetActive(true);

        for (const eng::Vec3& c : kCrossings) {
            targets.push_back(&world.CreateObject("Crossing"));
            targets.back()->transform().SetPosition(c);
        }
        eng::SceneObject& aim = world.CreateObject("PlayerSpot");
        aim.transform().SetPosition({0, 1, 0});

        eng::SceneObject* gunman = runtime->scenes().Template("enemies/Gunman");
        eng::SceneObject* rifleman = runtime->scenes().Template("enemies/Rifleman");
        eng::SceneObject* pedestrian = runtime->scenes().Template("civilians/Pedestrian");
        if (gunman == nullptr || rifleman == nullptr || pedestrian == nullptr) return false;
        const int marksmen = enemies / 5;
        for (int i = 0; i < enemies; ++i) {
            eng::SceneObject& copy =
                eng::Spawn(i % 2 == 0 ? *gunman : *rifleman, StreetPoint(i), eng::Quat(1, 0, 0, 0));
            auto& enemy = *copy.GetComponent<game::Enemy>();
            auto& marksman = *copy.GetComponent<game::LookAtChestAndObjectScript>();
            if (i < marksmen) {
                enemy.behaviour = game::Enemy::Behaviour::StandIdle;
                marksman.Target = &aim.transform();
                marksman.CanFire = true;
                marksman.SetEnabled(true);
            } else {
                enemy.behaviour =
                    i % 3 == 0 ? game::Enemy::Behaviour::RunAway : game::Enemy::Behaviour::MoveRandomly;
                enemy.StopDistance = 3.0f;
                enemy.Target = &targets[static_cast<size_t>(i) % targets.size()]->transform();
            }
        }
        for (int i = 0; i < enemies / 5; ++i)
            eng::Spawn(*pedestrian, StreetPoint(1000 + 3 * i), eng::Quat(1, 0, 0, 0));

        runtime->Step(kFrame);  // the scene's own civilian spawner places its civilians
        if (!withGame) {
            // The same figures, moved by the engine alone: what the game adds is the difference.
            for (auto* c : world.FindObjectsOfType<game::LookAtChestAndObjectScript>(true))
                world.DestroyNow(c);
            for (auto* c : world.FindObjectsOfType<game::Enemy>(true)) world.DestroyNow(c);
            for (auto* c : world.FindObjectsOfType<game::Civilians>(true)) world.DestroyNow(c);
        }
        for (auto* a : world.FindObjectsOfType<eng::NavAgent>()) agents.push_back(a);
        Send();
        for (int i = 0; i < 120; ++i) runtime->Step(kFrame);
        return true;
    }

    // Moves the crossings round one place (the game's agents follow their Target); the bare
    // engine's agents are sent there directly.
    void Send() {
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->transform().SetPosition(
                kCrossings[(i + static_cast<size_t>(round)) % kCrossings.size()]);
        if (!game)
            for (size_t i = 0; i < agents.size(); ++i)
                agents[i]->SetDestination(kCrossings[(i + static_cast<size_t>(round)) % kCrossings.size()]);
        ++round;
    }
};

void RunFrames(benchmark::State& state, bool withGame) {
    if (!std::filesystem::is_regular_file("content/scenes/GamePlay.json"))
        return state.SkipWithError("run from the repository root, where content/ is");
    eng::LogCapture quiet;
    Town town;
    if (!town.Build(static_cast<int>(state.range(0)), withGame))
        return state.SkipWithError("the town did not load");
    int frames = 0;
    bench::InstructionCounter instructions;
    instructions.Start();
    for (auto _ : state) {
        town.runtime->Step(kFrame);
        if (++frames % 300 == 0) {
            state.PauseTiming();
            town.Send();
            state.ResumeTiming();
        }
    }
    instructions.AddTo(state);
    int moving = 0;
    for (const eng::NavAgent* a : town.agents) moving += glm::length(a->velocity()) > 0.1f ? 1 : 0;
    int bullets = 0;
    town.runtime->world().ForEachObject(false,
                                        [&](eng::SceneObject& o) { bullets += o.name == "EnemyBullet"; });
    state.counters["agents"] = static_cast<double>(town.agents.size());
    state.counters["moving"] = moving;
    state.counters["bullets"] = bullets;
}

void BM_OpponentsFrame(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_OpponentsFrame_EngineOnly(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_OpponentsFrame)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_OpponentsFrame_EngineOnly)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
