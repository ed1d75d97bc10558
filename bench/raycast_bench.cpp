// Ray casts against level-sized scenes: our PhysicsWorld::Raycast beside Bullet's own rayTest on
// an equivalent bare Bullet world, same boxes, same rays, in the same run. Two layouts: our own
// (rotated boxes, 60 m rays), and the peer layout of the shared peer workloads (1,000 unrotated
// boxes, 10,000 level rays of 100 m), where the peer engine's own script runs too when
// godot3-server is installed (see peer_script.h). The peer's random numbers differ from ours: its
// layout matches in distribution. One core: taskset -c 2 build/release/bench/raycast_bench.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/peer_script.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace {

using eng::Vec3;

constexpr int kBoxes = 1000;
constexpr int kRays = 10000;
constexpr float kHalfArea = 100.0f;   // m: boxes scattered over 200 m by 200 m
constexpr int kBroadphasePasses = 3;  // both worlds settle their bounding-volume trees alike

struct Box {
    Vec3 position;
    Vec3 size;
    eng::Quat rotation;
};

struct Layout {
    std::vector<Box> boxes;
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;
    float rayLength;  // m
};

const Layout& OwnLayout() {
    static const Layout layout = [] {
        std::mt19937 rng(20240601);
        std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea), side(1.0f, 6.0f),
            turn(0.0f, 360.0f), eye(0.2f, 3.0f), unit(-1.0f, 1.0f);
        Layout l;
        l.rayLength = 60.0f;
        for (int i = 0; i < kBoxes; ++i) {
            const Vec3 size(side(rng), side(rng), side(rng));
            l.boxes.push_back({{across(rng), size.y / 2, across(rng)}, size, eng::Euler({0, turn(rng), 0})});
        }
        for (int i = 0; i < kRays; ++i) {
            l.origins.push_back({across(rng), eye(rng), across(rng)});
            l.directions.push_back(glm::normalize(Vec3(unit(rng), 0.1f * unit(rng), unit(rng))));
        }
        return l;
    }();
    return layout;
}

// The peer layout: half extents x, z in 0.5..3 m and y in 0.5..6 m, centred at y = 0, unrotated;
// level rays from y = 1 in any direction.
const Layout& PeerLayout() {
    static const Layout layout = [] {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea), flat(0.5f, 3.0f),
            tall(0.5f, 6.0f), turn(0.0f, 6.2831f);
        Layout l;
        l.rayLength = 100.0f;
        for (int i = 0; i < kBoxes; ++i) {
            const Vec3 half(flat(rng), tall(rng), flat(rng));
            l.boxes.push_back({{across(rng), 0.0f, across(rng)}, half * 2.0f, eng::Quat(1, 0, 0, 0)});
        }
        for (int i = 0; i < kRays; ++i) {
            l.origins.push_back({across(rng), 1.0f, across(rng)});
            const float a = turn(rng);
            l.directions.push_back({std::cos(a), 0.0f, std::sin(a)});
        }
        return l;
    }();
    return layout;
}

// Our side: the boxes as static BoxColliders in a world with the physics service.
struct OurScene {
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    eng::PhysicsWorld physics{*world};

    explicit OurScene(const Layout& layout) {
        for (const Box& b : layout.boxes) {
            eng::SceneObject& o = world->CreateObject("Box");
            o.transform().localPosition = b.position;
            o.transform().localRotation = b.rotation;
            o.AddComponent<eng::BoxCollider>().size = b.size;
        }
        for (int i = 0; i < kBroadphasePasses; ++i) world->Step(world->clock().fixedDeltaTime());
        static_cast<btDbvtBroadphase*>(physics.bulletWorld().getBroadphase())->optimize();
    }
    ~OurScene() { world.reset(); }  // the objects go before the service
};

// The baseline: the same boxes as plain collision objects in a bare Bullet collision world.
struct BareScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit BareScene(const Layout& layout) {
        for (const Box& b : layout.boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setWorldTransform(
                btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w),
                            btVector3(b.position.x, b.position.y, b.position.z)));
            world.addCollisionObject(object.get());
            objects.push_back(std::move(object));
        }
        for (int i = 0; i < kBroadphasePasses; ++i) world.performDiscreteCollisionDetection();
        broadphase.optimize();
    }
    ~BareScene() {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }
};

// Seconds per ray, printed with its unit prefix (1.2u: 1.2 microseconds).
benchmark::Counter PerRay() {
    return benchmark::Counter(kRays,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <bool kFast>
void OurRays(benchmark::State& state, const Layout& layout) {
    static OurScene own(OwnLayout()), peer(PeerLayout());
    const OurScene& scene = &layout == &OwnLayout() ? own : peer;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kRays; ++i) {
            eng::RaycastHit hit;
            const eng::Ray ray{layout.origins[i], layout.directions[i]};
            const bool found = kFast ? scene.physics.Raycast(ray, layout.rayLength, hit)
                                     : scene.physics.RaycastByBullet(ray, layout.rayLength, hit);
            hits += found ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    state.counters["hits"] = hits;
    state.counters["per_item"] = PerRay();
}

void BareRays(benchmark::State& state, const Layout& layout) {
    static BareScene own(OwnLayout()), peer(PeerLayout());
    BareScene& scene = &layout == &OwnLayout() ? own : peer;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kRays; ++i) {
            const Vec3 o = layout.origins[i];
            const Vec3 e = o + layout.directions[i] * layout.rayLength;
            const btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            scene.world.rayTest(from, to, result);
            if (result.hasHit()) ++hits;
            benchmark::DoNotOptimize(result.m_hitPointWorld);
        }
    }
    state.counters["hits"] = hits;
    state.counters["per_item"] = PerRay();
}

void BM_OurRaycast10k(benchmark::State& state) {
    OurRays<true>(state, OwnLayout());
}
void BM_OurRaycastThroughBullet10k(benchmark::State& state) {
    OurRays<false>(state, OwnLayout());
}
void BM_BulletRayTest10k(benchmark::State& state) {
    BareRays(state, OwnLayout());
}
void BM_PeerLayout_OurRaycast10k(benchmark::State& state) {
    OurRays<true>(state, PeerLayout());
}
void BM_PeerLayout_BulletRayTest10k(benchmark::State& state) {
    BareRays(state, PeerLayout());
}
BENCHMARK(BM_OurRaycast10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurRaycastThroughBullet10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletRayTest10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerLayout_OurRaycast10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerLayout_BulletRayTest10k)->Unit(benchmark::kMillisecond);

// The peer engine's own script for this layout, in its own process.
void BM_PeerLayout_GodotRays10k(benchmark::State& state) {
    bench::RunPeerScript(state, "rays.gd", "godot3 rays: %*d in %lf us (%*f us/ray), hits %lf", "hits",
                         kRays);
}
BENCHMARK(BM_PeerLayout_GodotRays10k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
