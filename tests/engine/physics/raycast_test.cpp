/*
 * Fires rays and a sphere query at small scenes of known geometry and checks which colliders come
 * back, in what order and at what distance. Lane lines up four colliders along +Z; the case table
 * varies direction, layer mask and trigger handling against it, and further tests reuse it for
 * unusable rays and for the all-hits query. The remaining tests build their own scenes to switch
 * colliders off and on and to check the order of overlap results. Most queries run without
 * stepping the world, so they depend on colliders being known as soon as their objects are
 * switched on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using eng::QueryTriggers;
using eng::Ray;
using eng::RaycastHit;
using eng::Vec3;
using test::PhysicsScene;

// Layers are indices here, as Box expects them; a query mask needs the bit, 1u << index.
constexpr int kIgnoreRaycast = eng::PhysicsSettings::kIgnoreRaycastLayer;
constexpr int kEnemies = 8;

// Along +Z from the origin: a trigger at 3 m, a box on the "ignore ray cast" layer at 5 m, an
// enemy-layer box at 10 m, and at 15 m a box on a child of a body standing at 15 m off to the side.
struct Lane : PhysicsScene {
    Lane() {
        // The boxes are 1 m cubes centred on the axis, so a ray from the origin meets each one
        // half a metre before its centre: 2.5, 4.5 and 9.5 m.
        Box("Trigger", {0, 0, 3}, Vec3(1), 0, true);
        Box("Ignored", {0, 0, 5}, Vec3(1), kIgnoreRaycast);
        Box("Enemy", {0, 0, 10}, Vec3(1), kEnemies);
        eng::SceneObject& crate = Make("Crate", {3, 0, 15}, [](eng::SceneObject& o) {
            auto& body = o.AddComponent<eng::RigidBody>();
            body.isKinematic = true;
        });
        // The position is local to the crate: (3, 0, 15) plus (-3, 0, 0) puts the lid on the axis
        // at (0, 0, 15), while the body it belongs to stays 3 m to the side.
        Make(
            "Lid", {-3, 0, 0}, [](eng::SceneObject& o) { o.AddComponent<eng::BoxCollider>(); },
            &crate.transform());
    }
};

struct RayCase {
    const char* name;
    Vec3 direction;
    std::uint32_t mask;
    QueryTriggers triggers;
    const char* object;  // nullptr: no hit
    const char* bodyObject;
    // Metres from the origin to the near face, not multiples of the direction's length: {0, 0, 7}
    // must still give 9.5.
    float distance;
};

class RaycastLane : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastLane, HitsTheNearestColliderTheMaskAllows) {
    const RayCase& c = GetParam();
    Lane lane;
    RaycastHit hit;
    const bool found = lane.physics.Raycast(Ray{Vec3(0), c.direction}, 100.0f, hit, c.mask, c.triggers);
    if (c.object == nullptr) {
        EXPECT_FALSE(found);
        return;
    }
    // Stops the test on a miss, since the lines below follow pointers that only a hit fills in.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.object->name, c.object);
    EXPECT_EQ(hit.bodyObject->name, c.bodyObject);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The rays that hit start at the origin and run along +Z, so the point's z equals the
    // distance; the normal points back at the ray, hence -1.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

constexpr std::uint32_t kEverything = ~0u;
// Each row leaves a different collider as the nearest one allowed. For example, mask 1u << 0 drops
// layers 2-style exclusions by index: the enemy on layer 8 is out, the trigger on layer 0 is
// skipped by the setting, and the lid at 14.5 is what remains.
const RayCase kRayCases[] = {
    {"DefaultMaskSkipsTriggersAndTheIgnoreLayer",
     {0, 0, 1},
     eng::kDefaultMask,
     QueryTriggers::UseSetting,
     "Enemy",
     "Enemy",
     9.5f},
    {"DirectionNeedNotBeNormalised",
     {0, 0, 7},
     eng::kDefaultMask,
     QueryTriggers::UseSetting,
     "Enemy",
     "Enemy",
     9.5f},
    {"ExplicitMaskReachesTheIgnoreLayer",
     {0, 0, 1},
     1u << kIgnoreRaycast,
     QueryTriggers::UseSetting,
     "Ignored",
     "Ignored",
     4.5f},
    {"TriggersOnRequest", {0, 0, 1}, kEverything, QueryTriggers::Collide, "Trigger", "Trigger", 2.5f},
    {"EverythingButTriggers", {0, 0, 1}, kEverything, QueryTriggers::Ignore, "Ignored", "Ignored", 4.5f},
    {"ChildOfABodyReportsTheBodysObject",
     {0, 0, 1},
     1u << 0,
     QueryTriggers::UseSetting,
     "Lid",
     "Crate",
     14.5f},
    {"MaskWithNoLayersHitsNothing", {0, 0, 1}, 0u, QueryTriggers::Collide, nullptr, nullptr, 0},
    {"NothingThatWay", {0, 0, -1}, kEverything, QueryTriggers::Collide, nullptr, nullptr, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, RaycastLane, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, UnusableRaysFindNothing) {
    Lane lane;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Ray ray;
        float distance;
    } rays[] = {
        {{Vec3(nan, 0, 0), Vec3(0, 0, 1)}, 100.0f},
        {{Vec3(0), Vec3(0, nan, 1)}, 100.0f},
        {{Vec3(0), Vec3(0)}, 100.0f},
        {{Vec3(0), Vec3(0, 0, 1)}, nan},
        {{Vec3(0), Vec3(0, 0, 1)}, -1.0f},
    };
    // The mask and trigger mode let everything in the lane through, so an empty result can only
    // come from the ray or its length: NaN in either, a zero direction or a negative distance.
    for (const auto& r : rays) {
        RaycastHit hit;
        EXPECT_FALSE(lane.physics.Raycast(r.ray, r.distance, hit, ~0u, QueryTriggers::Collide));
        EXPECT_TRUE(lane.physics.RaycastAll(r.ray, r.distance, ~0u, QueryTriggers::Collide).empty());
    }
    // Infinity is a valid length, unlike NaN, and means no limit.
    RaycastHit far;
    EXPECT_TRUE(lane.physics.Raycast({Vec3(0), Vec3(0, 0, 1)}, std::numeric_limits<float>::infinity(), far));
}

TEST(Raycast, AllHitsComeNearestFirstOncePerCollider) {
    Lane lane;
    lane.Make("Ramp", {0, 0, 20}, [](eng::SceneObject& o) {
        o.AddComponent<eng::MeshCollider>().primitive = "cube";  // front and back faces: one hit
    });
    std::vector<std::string> names;
    for (const RaycastHit& hit :
         lane.physics.RaycastAll({Vec3(0), Vec3(0, 0, 1)}, 100.0f, ~0u, QueryTriggers::Collide))
        names.push_back(hit.object->name);
    // The ray crosses both the front and the back face of the cube mesh, yet "Ramp" may appear
    // once.
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Ignored", "Enemy", "Lid", "Ramp"}));
}

TEST(Raycast, DisabledOrInactiveCollidersAreMissedAtOnce) {
    PhysicsScene scene;
    eng::SceneObject& wall = scene.Box("Wall", {0, 0, 5}, Vec3(1));
    auto* box = wall.GetComponent<eng::BoxCollider>();
    RaycastHit hit;
    const Ray ray{Vec3(0), Vec3(0, 0, 1)};

    // No frame is stepped between the switches and the rays, so each change has to reach the
    // queries immediately.
    box->SetEnabled(false);
    EXPECT_FALSE(scene.physics.Raycast(ray, 100.0f, hit));
    box->SetEnabled(true);
    EXPECT_TRUE(scene.physics.Raycast(ray, 100.0f, hit));
    wall.SetActive(false);
    EXPECT_FALSE(scene.physics.Raycast(ray, 100.0f, hit));
    // Switched back on before being destroyed; otherwise the next miss would only prove that the
    // wall was inactive.
    wall.SetActive(true);
    scene.world.Destroy(&wall);
    EXPECT_FALSE(scene.physics.Raycast(ray, 100.0f, hit)) << "destroyed, even before the end of the frame";
    scene.Frames(2);
    EXPECT_FALSE(scene.physics.Raycast(ray, 100.0f, hit));
}

TEST(OverlapSphere, ListsTouchingCollidersInCreationOrder) {
    PhysicsScene scene;
    // Its near face is at 2.2 - 0.5 = 1.7 m, inside the 2 m sphere although its centre is not.
    // "Outside" begins at 5.5 m.
    scene.Box("Far", {0, 0, 2.2f}, Vec3(1));
    scene.Box("Outside", {0, 0, 6}, Vec3(1));
    scene.Box("Near", {0, 0, -1}, Vec3(1));
    scene.Box("Ignored", {1, 0, 0}, Vec3(1), kIgnoreRaycast);
    scene.Box("Trigger", {-1, 0, 0}, Vec3(1), 0, true);
    eng::SceneObject& middle = scene.Ball("Middle", {0, 1, 0});

    auto names = [&] {
        std::vector<std::string> out;
        for (eng::Collider* c : scene.physics.OverlapSphere(Vec3(0), 2.0f)) out.push_back(c->object().name);
        return out;
    };
    // Sorting by distance would not put "Far" first; creation order does. "Ignored" and "Trigger"
    // also touch the sphere but are left out by the default mask and trigger setting.
    const std::vector<std::string> expected{"Far", "Near", "Middle"};
    EXPECT_EQ(names(), expected);
    middle.GetComponent<eng::SphereCollider>()->SetEnabled(false);
    middle.GetComponent<eng::SphereCollider>()->SetEnabled(true);
    EXPECT_EQ(names(), expected) << "re-enabling keeps a collider's place";
    // With all layers and triggers admitted, those two join the three expected names, and
    // "Outside" is still missing.
    EXPECT_EQ(scene.physics.OverlapSphere(Vec3(0), 2.0f, ~0u, QueryTriggers::Collide).size(), 5u);
}

}  // namespace
