// The hit-scan queries walk Bullet's tree with exact shape tests; Bullet's own rayTest and
// contactTest stay as the reference. Over a yard of random boxes, spheres, capsules, bodies made of
// them and a mesh, on mixed layers and with triggers, both must name the same first collider at
// the same distance. Bullet's convex ray test stops about a centimetre from the surface, so where
// the two differ the fast answer must be a point on the surface it names and Bullet's must be
// shown wrong: a point off its shape, or farther than the surface point the fast path found.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <unordered_map>

#include "engine/math/rotation.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using eng::Collider;
using eng::Quat;
using eng::QueryTriggers;
using eng::Ray;
using eng::RaycastHit;
using eng::Vec3;

constexpr float kSameDistance = 1e-4f;  // m
constexpr float kOnSurface = 2e-5f;     // m: float rounding of a hit point tens of metres out
constexpr float kHalfYard = 20.0f;      // m

// How far a point is from a primitive collider's surface, from the collider's own fields.
struct Shape {
    enum Kind { Box, Sphere, Capsule, Mesh } kind;
    Vec3 centre;
    Quat rotation;
    Vec3 half;  // box: half extents; sphere: radius in x; capsule: radius, half segment, axis
};

float SurfaceGap(const Shape& s, Vec3 p) {
    const Vec3 local = glm::inverse(s.rotation) * (p - s.centre);
    switch (s.kind) {
        case Shape::Box: {
            const Vec3 q = glm::abs(local) - s.half;
            const float outside = glm::length(glm::max(q, Vec3(0.0f)));
            const float inside = std::min(std::max({q.x, q.y, q.z}), 0.0f);
            return std::abs(outside + inside);
        }
        case Shape::Sphere:
            return std::abs(glm::length(local) - s.half.x);
        case Shape::Capsule: {
            const int axis = static_cast<int>(s.half.z);
            Vec3 onAxis(0.0f);
            onAxis[axis] = std::clamp(local[axis], -s.half.y, s.half.y);
            return std::abs(glm::length(local - onAxis) - s.half.x);
        }
        case Shape::Mesh:
            break;
    }
    return 0.0f;  // meshes keep Bullet's own test on both paths
}

struct Yard : test::PhysicsScene {
    std::mt19937 rng{7};
    std::unordered_map<const Collider*, Shape> shapes;
    std::vector<const Collider*> boxes;

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    Vec3 Anywhere(float half) { return {Uniform(-half, half), Uniform(-half, half), Uniform(-half, half)}; }
    Quat AnyTurn() { return eng::Euler(Anywhere(180.0f)); }

    // A third of the primitives lie on layer 3, every tenth on "ignore ray cast", every ninth is a
    // trigger: each query's filter decides as much as the geometry.
    void Decorate(eng::SceneObject& o, Collider& c, int i) {
        o.layer = i % 3 == 0 ? 3 : (i % 10 == 0 ? eng::PhysicsSettings::kIgnoreRaycastLayer : 0);
        c.isTrigger = i % 9 == 0;
    }

    void Primitive(int i, Vec3 at, Quat turn, eng::Transform* parent = nullptr) {
        Collider* made = nullptr;
        Shape shape{Shape::Box, at, turn, Vec3(0.0f)};
        const int kind = i % 3;
        Make(
            "P" + std::to_string(i), at,
            [&](eng::SceneObject& o) {
                o.transform().localRotation = turn;
                if (kind == 0) {
                    auto& box = o.AddComponent<eng::BoxCollider>();
                    box.size = {Uniform(0.2f, 4.0f), Uniform(0.05f, 4.0f), Uniform(0.2f, 4.0f)};
                    shape.half = box.size * 0.5f;
                    made = &box;
                } else if (kind == 1) {
                    auto& sphere = o.AddComponent<eng::SphereCollider>();
                    sphere.radius = Uniform(0.1f, 2.0f);
                    shape = {Shape::Sphere, at, turn, Vec3(sphere.radius, 0, 0)};
                    made = &sphere;
                } else {
                    auto& capsule = o.AddComponent<eng::CapsuleCollider>();
                    capsule.radius = Uniform(0.1f, 1.0f);
                    capsule.height = capsule.radius * 2.0f + Uniform(0.0f, 3.0f);
                    capsule.direction = i % 5 % 3;
                    shape = {Shape::Capsule, at, turn,
                             Vec3(capsule.radius, capsule.height * 0.5f - capsule.radius,
                                  static_cast<float>(capsule.direction))};
                    made = &capsule;
                }
                if (parent == nullptr) Decorate(o, *made, i);
            },
            parent);
        if (parent != nullptr) {  // a child's pose is its parent's times its own
            shape.centre = made->transform().position();
            shape.rotation = made->transform().rotation();
        }
        shapes[made] = shape;
        if (kind == 0) boxes.push_back(made);
    }

    Yard() {
        for (int i = 0; i < 150; ++i) Primitive(i, Anywhere(kHalfYard), AnyTurn());
        // Kinematic bodies of two or three primitives each: compound shapes in Bullet.
        for (int b = 0; b < 12; ++b) {
            const Quat turn = AnyTurn();
            eng::SceneObject& body =
                Make("Body" + std::to_string(b), Anywhere(kHalfYard), [&](eng::SceneObject& o) {
                    o.transform().localRotation = turn;
                    o.AddComponent<eng::RigidBody>().isKinematic = true;
                });
            for (int c = 0; c < 2 + b % 2; ++c)
                Primitive(1000 + 3 * b + c, Anywhere(2.0f), AnyTurn(), &body.transform());
        }
        for (int m = 0; m < 3; ++m) {
            auto* mesh = Make("Mesh" + std::to_string(m), Anywhere(kHalfYard), [&](eng::SceneObject& o) {
                             o.transform().localScale = Vec3(Uniform(1.0f, 5.0f));
                             o.transform().localRotation = AnyTurn();
                             o.AddComponent<eng::MeshCollider>().primitive = "cube";
                         }).GetComponent<eng::MeshCollider>();
            shapes[mesh] = {Shape::Mesh, Vec3(0.0f), Quat(1, 0, 0, 0), Vec3(0.0f)};
        }
    }

    float Gap(const RaycastHit& hit) { return SurfaceGap(shapes.at(hit.collider), hit.point); }

    // A ray that skims a shape within rounding of touching it may go either way: Bullet's answer
    // stands when the fast path gives it for the same ray moved by no more than that, across the
    // surface Bullet hit or along an axis.
    bool NudgedAgrees(const Ray& ray, std::uint32_t mask, QueryTriggers triggers, const RaycastHit* bullet) {
        std::vector<Vec3> nudges{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        if (bullet != nullptr) nudges.push_back(bullet->normal);
        for (const Vec3& way : nudges)
            for (const float step : {-2.0f * kOnSurface, 2.0f * kOnSurface}) {
                const Ray nudged{ray.origin + way * step, ray.direction};
                RaycastHit hit;
                const bool found = physics.Raycast(nudged, 60.0f, hit, mask, triggers);
                if (bullet == nullptr ? !found
                                      : found && hit.collider == bullet->collider &&
                                            std::abs(hit.distance - bullet->distance) <= kSameDistance)
                    return true;
            }
        return false;
    }

    // Rays of four kinds: anywhere; aimed at a shape; skimming a box face within a hair of its
    // plane, inside or out; and starting inside a box.
    Ray NextRay(int i) {
        const Vec3 origin = Anywhere(kHalfYard + 5.0f);
        switch (i % 4) {
            case 0:
                return {origin, Anywhere(1.0f)};
            case 1: {
                const Shape& s =
                    shapes.at(boxes[static_cast<size_t>(Uniform(0, 1) * boxes.size()) % boxes.size()]);
                return {origin, s.centre + s.rotation * (s.half * Anywhere(1.0f)) - origin};
            }
            case 2: {
                const Shape& s = shapes.at(boxes[static_cast<size_t>(i / 4) % boxes.size()]);
                const float hair = std::pow(10.0f, Uniform(-6.0f, -2.0f)) * (i % 8 < 4 ? 1.0f : -1.0f);
                Vec3 start = s.half * Vec3(Uniform(-3, 3), 1.0f, Uniform(-3, 3));
                start.y += hair;
                Vec3 along = Vec3(Uniform(-1, 1), 0.0f, Uniform(-1, 1));
                if (i % 16 < 8) along.y = Uniform(-1e-3f, 1e-3f);  // barely tilted
                return {s.centre + s.rotation * start, s.rotation * along};
            }
            default: {
                const Shape& s = shapes.at(boxes[static_cast<size_t>(i / 4) % boxes.size()]);
                return {s.centre + s.rotation * (s.half * Anywhere(0.99f)), Anywhere(1.0f)};
            }
        }
    }
};

// The same distance within 1e-4 m, or, for a ray meeting the surface at a glancing angle, the same
// point within rounding of the surface: there a hundredth of a millimetre across the surface is a
// millimetre along the ray.
bool SameDistance(const RaycastHit& fast, const RaycastHit& bullet, const Ray& ray) {
    const float along = std::abs(fast.distance - bullet.distance);
    const float across = along * std::abs(glm::dot(fast.normal, glm::normalize(ray.direction)));
    return along <= kSameDistance || across <= kOnSurface;
}

const char* Name(const RaycastHit* hit) {
    return hit != nullptr ? hit->object->name.c_str() : "nothing";
}

TEST(FastQueries, RaysNameTheSameFirstHitAsBullet) {
    Yard yard;
    constexpr int kRays = 4000;
    int same = 0, bulletOff = 0;
    for (int i = 0; i < kRays; ++i) {
        const Ray ray = yard.NextRay(i);
        const std::uint32_t mask = i % 7 == 0 ? ~0u : eng::kDefaultMask;
        const QueryTriggers triggers = i % 5 == 0 ? QueryTriggers::Collide : QueryTriggers::UseSetting;
        RaycastHit fast, bullet;
        const bool fastHit = yard.physics.Raycast(ray, 60.0f, fast, mask, triggers);
        const bool bulletHit = yard.physics.RaycastByBullet(ray, 60.0f, bullet, mask, triggers);
        const auto* f = fastHit ? &fast : nullptr;
        const auto* b = bulletHit ? &bullet : nullptr;
        SCOPED_TRACE("ray " + std::to_string(i) + ": fast " + Name(f) + ", Bullet " + Name(b));

        // The closest-hit and every-hit forms of the fast path agree with each other exactly.
        const auto all = yard.physics.RaycastAll(ray, 60.0f, mask, triggers);
        ASSERT_EQ(all.empty(), f == nullptr);
        if (f != nullptr) {
            EXPECT_EQ(all.front().collider, f->collider);
            EXPECT_FLOAT_EQ(all.front().distance, f->distance);
            EXPECT_NEAR(glm::length(f->normal), 1.0f, 1e-4f);
        }

        if (f != nullptr && b != nullptr && f->collider == b->collider && SameDistance(*f, *b, ray)) {
            ++same;
            continue;
        }
        if (f == nullptr && b == nullptr) {
            ++same;
            continue;
        }
        // They differ: the fast answer is a true surface point, Bullet's is off its shape or beyond it.
        if (f != nullptr) {
            ASSERT_LE(yard.Gap(*f), kOnSurface);
        }
        const float bulletGap = b != nullptr ? yard.Gap(*b) : 0.0f;
        const bool bulletMissedNearer = f != nullptr && (b == nullptr || f->distance < b->distance);
        ASSERT_TRUE(bulletMissedNearer || bulletGap > kOnSurface || yard.NudgedAgrees(ray, mask, triggers, b))
            << "fast at " << (f ? f->distance : -1) << ", Bullet at " << (b ? b->distance : -1)
            << " m, Bullet's point " << bulletGap << " m off its surface";
        ++bulletOff;
    }
    // Most of the second kind are curved surfaces, where Bullet stops short by up to centimetres.
    std::printf("rays: %d answered alike, %d where Bullet's convex cast was off\n", same, bulletOff);
}

TEST(FastQueries, SphereOverlapsMatchBulletAwayFromTheSurface) {
    Yard yard;
    for (int i = 0; i < 2000; ++i) {
        const Vec3 centre = yard.Anywhere(kHalfYard);
        const float radius = yard.Uniform(0.05f, 4.0f);
        const QueryTriggers triggers = i % 4 == 0 ? QueryTriggers::Collide : QueryTriggers::UseSetting;
        auto fast = yard.physics.OverlapSphere(centre, radius, eng::kDefaultMask, triggers);
        auto bullet = yard.physics.OverlapSphereByBullet(centre, radius, eng::kDefaultMask, triggers);
        if (fast == bullet) continue;
        // Bullet's sphere-box contact rounds the box's edges and corners by its 4 cm collision
        // margin, and its convex-convex contact (capsules) has a tolerance of its own: only colliders
        // within that of touching may differ.
        std::vector<Collider*> differ;
        std::set_symmetric_difference(
            fast.begin(), fast.end(), bullet.begin(), bullet.end(), std::back_inserter(differ),
            [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
        for (const Collider* c : differ) {
            const Shape& s = yard.shapes.at(c);
            ASSERT_NE(s.kind, Shape::Mesh) << "meshes use Bullet's test on both paths";
            // The nearest surface point is radius away along the line to the centre, give or take.
            const float centreGap = SurfaceGap(s, centre);
            EXPECT_NEAR(centreGap, radius, 0.03f) << c->object().name << " at sphere " << i;
        }
    }
}

}  // namespace
