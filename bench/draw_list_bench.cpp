// Building one frame's draw list (gathering, culling by mask and frustum, grouping into instanced
// batches) for a level of 30 enemies and 300 pieces of scenery, beside the same scene with the
// camera's culling mask set to nothing: what is left there is the walk over the scene itself.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/gfx/scene_draw_list.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace {

void Place(eng::World& world, const char* mesh, eng::Vec3 position, eng::Vec3 scale, eng::Color color) {
    eng::SceneObject& o = world.CreateObject(mesh);
    o.transform().localPosition = position;
    o.transform().localScale = scale;
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
}

// A yard 120 m across round the player: enemies ahead, crates, pillars and walls all round, so
// the frustum keeps part of it.
struct Level {
    eng::World world;
    eng::MeshStore meshes;
    eng::Camera* camera;

    Level() {
        eng::SceneObject& eye = world.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().localPosition = {0, 1.7f, 0};
        camera = &eye.AddComponent<eng::Camera>();
        Place(world, "plane", {0, 0, 0}, {12, 1, 12}, {0.4f, 0.5f, 0.35f, 1});
        for (int i = 0; i < 30; ++i)
            Place(world, "capsule", {(i % 10) * 3.0f - 15.0f, 1, 10.0f + (i / 10) * 4.0f}, eng::Vec3(1),
                  {0.8f, 0.2f, 0.2f, 1});
        const char* kinds[] = {"cube", "cube", "cylinder"};
        for (int i = 0; i < 299; ++i) {
            const float x = (i % 20) * 6.0f - 57.0f, z = (i / 20) * 8.0f - 56.0f;
            Place(world, kinds[i % 3], {x, 1, z}, {1.5f, 2, 1.5f}, {0.3f + 0.002f * i, 0.35f, 0.45f, 1});
        }
        world.Step(1.0 / 60.0);
    }
};

void BuildDrawList(benchmark::State& state, int cullingMask) {
    Level level;
    level.camera->cullingMask = cullingMask;
    eng::SceneDrawListBuilder builder;
    eng::SceneDrawList list;
    for (auto _ : state) {
        builder.Build(level.world, level.meshes, {1280, 720}, list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["instances"] = static_cast<double>(list.instances.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
}

void BM_DrawList330Objects(benchmark::State& state) {
    BuildDrawList(state, -1);
}
BENCHMARK(BM_DrawList330Objects)->Unit(benchmark::kMicrosecond);

void BM_DrawList330ObjectsCulledToNothing(benchmark::State& state) {
    BuildDrawList(state, 0);
}
BENCHMARK(BM_DrawList330ObjectsCulledToNothing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
