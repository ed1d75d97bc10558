// Ray casts against a level-sized scene: our PhysicsWorld::Raycast beside Bullet's own rayTest on
// an equivalent bare Bullet world, same boxes, same rays, in the same run.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace {

using eng::Vec3;

constexpr int kBoxes = 1000;
constexpr int kRays = 10000;
constexpr float kHalfArea = 100.0f;   // m: boxes scattered over 200 m by 200 m
constexpr float kRayLength = 60.0f;   // m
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
};

const Layout& TheLayout() {
    static const Layout layout = [] {
        std::mt19937 rng(20240601);
        std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea), side(1.0f, 6.0f),
            turn(0.0f, 360.0f), eye(0.2f, 3.0f), unit(-1.0f, 1.0f);
        Layout l;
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

// Our side: the boxes as static BoxColliders in a world with the physics service.
struct OurScene {
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    eng::PhysicsWorld physics{*world};

    OurScene() {
        for (const Box& b : TheLayout().boxes) {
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

    BareScene() {
        for (const Box& b : TheLayout().boxes) {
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

void BM_OurRaycast10k(benchmark::State& state) {
    static OurScene scene;
    const Layout& layout = TheLayout();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kRays; ++i) {
            eng::RaycastHit hit;
            if (scene.physics.Raycast({layout.origins[i], layout.directions[i]}, kRayLength, hit)) ++hits;
            benchmark::DoNotOptimize(hit);
        }
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_OurRaycast10k)->Unit(benchmark::kMillisecond);

void BM_BulletRayTest10k(benchmark::State& state) {
    static BareScene scene;
    const Layout& layout = TheLayout();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kRays; ++i) {
            const Vec3 o = layout.origins[i];
            const Vec3 e = o + layout.directions[i] * kRayLength;
            const btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            scene.world.rayTest(from, to, result);
            if (result.hasHit()) ++hits;
            benchmark::DoNotOptimize(result.m_hitPointWorld);
        }
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_BulletRayTest10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
