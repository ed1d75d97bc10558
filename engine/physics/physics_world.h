#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/types.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"

class btCollisionDispatcher;
class btCollisionObject;
class btConvexShape;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace eng {

class CharacterMover;
class Collider;
class Joint;
class PairFilter;
class RigidBody;
class SceneObject;
class World;

// The physics service over Bullet. It registers itself on the world and steps in the world's
// fixed phase, on scaled time, in steps of clock.fixedDeltaTime(). Before each step colliders and
// kinematic bodies are moved to their transforms; after it dynamic bodies write theirs and the
// contact callbacks run. It must outlive the world's objects (create it before loading scenes,
// destroy it after the World); it never touches the World in its destructor.
class PhysicsWorld {
  public:
    explicit PhysicsWorld(World& world, PhysicsSettings settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return settings_; }
    void SetSettings(const PhysicsSettings& settings);

    // ---- queries: the world as of the last step, plus colliders enabled since ----
    // The closest hit along the ray. No hit for a zero or non-finite direction or origin.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask = kDefaultMask,
                 QueryTriggers triggers = QueryTriggers::UseSetting) const;
    // One hit per collider, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                       std::uint32_t layerMask = kDefaultMask,
                                       QueryTriggers triggers = QueryTriggers::UseSetting) const;
    // The colliders touching the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = kDefaultMask,
                                         QueryTriggers triggers = QueryTriggers::UseSetting) const;

    // The same two queries through Bullet's own rayTest and contactTest, with the same filtering:
    // the reference the fast ones are held to in tests and benchmarks. Bullet's convex ray test
    // stops within about a centimetre of the surface, so near a curve's rim or a box's edge its
    // answer can be off by that much, or miss.
    bool RaycastByBullet(const Ray& ray, float maxDistance, RaycastHit& hit,
                         std::uint32_t layerMask = kDefaultMask,
                         QueryTriggers triggers = QueryTriggers::UseSetting) const;
    std::vector<Collider*> OverlapSphereByBullet(Vec3 centre, float radius,
                                                 std::uint32_t layerMask = kDefaultMask,
                                                 QueryTriggers triggers = QueryTriggers::UseSetting) const;

    // ---- stepping ----
    // Runs the fixed steps that this much more scaled time makes due (the fixed phase calls it).
    void Advance(float scaledDelta);
    std::int64_t stepCount() const { return stepCount_; }

    // ---- membership: the components call these as they are enabled and disabled ----
    void Add(Collider& collider);  // in the world at once, so queries see it before the next step
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Joint& joint);  // connected at the next step
    void Remove(Joint& joint);

    // The Bullet world underneath, for tools and for baselines to compare against.
    btDiscreteDynamicsWorld& bulletWorld() const { return *dynamics_; }

  private:
    friend class CharacterMover;

    struct SweepHit {
        float fraction = 1.0f;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};
        Collider* collider = nullptr;
    };

    template <class T>
    static void SwapRemove(std::vector<T*>& list, T& item);
    void Step(float seconds);
    std::uint32_t QueryLayers(std::uint32_t layerMask) const;
    int ExcludedRoles(QueryTriggers triggers) const;

    // Before a step: bodies, then colliders, then joints follow the scene.
    void SyncBody(RigidBody& body);
    void ApplyBodySettings(RigidBody& body);
    void SyncCollider(Collider& collider);
    void Place(Collider& collider);
    void Unplace(Collider& collider);
    void UpdatePose(Collider& collider, Vec3 scale);
    bool WorldPose(Collider& collider, Vec3& position, Quat& rotation);
    static Vec3 UsableCentre(Collider& collider);
    void FinishCompound(RigidBody& body);
    // Carrying (see RigidBody): decided again when a body's role or parent changed.
    void Refold(RigidBody& body);
    RigidBody* KinematicCarrierAbove(const RigidBody& body) const;
    void Fold(RigidBody& body, RigidBody& carrier);
    void Unfold(RigidBody& body, bool placeAtTransform);
    static RigidBody* Holder(RigidBody& body) { return body.carrier_ != nullptr ? body.carrier_ : &body; }
    void SetBody(Collider& collider, RigidBody* body);
    void Readd(RigidBody& body);
    void Connect(Joint& joint);
    void Disconnect(Joint& joint);
    void WakeTouching(const btCollisionObject& object);
    RigidBody* BodyAbove(const SceneObject& object) const;
    int LayerOf(Collider& collider);
    // After a step.
    void WriteBodies();

    // For the character mover: sweeps and overlaps against solid colliders on layers.
    bool Sweep(const btConvexShape& shape, Vec3 from, Vec3 to, const btCollisionObject& self,
               std::uint32_t layers, SweepHit& hit) const;
    bool DeepestPenetration(btCollisionObject& object, std::uint32_t layers, Vec3& push) const;
    void MoveAlone(Collider& collider, Vec3 position);

    World& world_;
    PhysicsSettings settings_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::unordered_map<const SceneObject*, RigidBody*> bodyOf_;
    std::vector<Joint*> joints_;
    std::vector<RigidBody*> writeOrder_;
    std::uint64_t folds_ = 0;  // counts changes that may change who carries whom
    ContactEvents events_;
    double accumulated_ = 0.0;  // s of scaled time not yet stepped
    std::int64_t stepCount_ = 0;
};

}  // namespace eng
