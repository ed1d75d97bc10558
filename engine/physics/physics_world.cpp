#include "engine/physics/physics_world.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace eng {

namespace {
// A long hitch drops the steps beyond this rather than stall the next frames catching up.
constexpr int kMaxStepsPerFrame = 8;
constexpr double kStepEpsilon = 1e-6;  // s: sums of frame times land a hair short of a step

PhysicsSettings Usable(PhysicsSettings settings) {
    if (!Finite(settings.gravity)) {
        LogWarning("Physics settings: gravity " + VectorText(settings.gravity) +
                   " is not usable, using (0, -9.81, 0)");
        settings.gravity = PhysicsSettings{}.gravity;
    }
    return settings;
}
}  // namespace

template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& list, T& item) {
    const int slot = item.slot_;
    list[static_cast<size_t>(slot)] = list.back();
    list[static_cast<size_t>(slot)]->slot_ = slot;
    list.pop_back();
    item.slot_ = -1;
}

// Which pairs Bullet looks at: layers that collide (the two-way group and mask test), and only
// where a push or a callback can come of it. At least one side moves (static against static is
// level geometry touching itself) and one side is dynamic or a trigger (kinematic against static
// or kinematic pushes nothing and reports nothing).
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const int roles = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2() |
                          static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
        return (roles & kRoleMoves) != 0 && (roles & (kRoleDynamic | kRoleTrigger)) != 0;
    }
};

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settings)
    : world_(world),
      settings_(Usable(settings)),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      pairFilter_(std::make_unique<PairFilter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    dynamics_->setGravity(ToBullet(settings_.gravity));
    // Static colliders are moved by hand (and their bounds refreshed then); Bullet refreshes only
    // what is awake, instead of every static box of the level every step.
    dynamics_->setForceUpdateAllAabbs(false);
    // New pairs are found once per step, tree against tree, instead of one search of both trees
    // for every moved object: with a crowd of ragdolls that is most of them, every step.
    broadphase_->m_deferedcollide = true;
    world.SetService<PhysicsWorld>(this);
    world.AddSystem(FramePhase::Fixed, [this](World& w) { Advance(w.clock().deltaTime()); });
}

// Components still registered (the service went first) are cut loose so they never call back.
PhysicsWorld::~PhysicsWorld() {
    for (Joint* joint : joints_) {
        Disconnect(*joint);
        joint->physics_ = nullptr;
    }
    for (Collider* collider : colliders_) {
        Unplace(*collider);
        collider->physics_ = nullptr;
        collider->body_ = nullptr;
    }
    for (RigidBody* body : bodies_) {
        if (body->carrier_ == nullptr) dynamics_->removeRigidBody(body->body_.get());
        body->physics_ = nullptr;
        body->carrier_ = nullptr;
        body->carried_.clear();
        body->riders_.clear();
        body->joints_.clear();
    }
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    settings_ = Usable(settings);
    dynamics_->setGravity(ToBullet(settings_.gravity));
    // Bullet hands the new gravity to awake bodies only; and every object goes back in with the
    // masks of the new collision matrix.
    for (RigidBody* body : bodies_) {
        body->applied_ = {};
        ApplyBodySettings(*body);
        FinishCompound(*body);
    }
    for (Collider* collider : colliders_) {
        Unplace(*collider);
        Place(*collider);
    }
}

void PhysicsWorld::Advance(float scaledDelta) {
    const float step = world_.clock().fixedDeltaTime();
    if (scaledDelta > 0.0f) accumulated_ += scaledDelta;
    int steps = 0;
    while (accumulated_ + kStepEpsilon >= step && steps < kMaxStepsPerFrame) {
        accumulated_ -= step;
        Step(step);
        ++steps;
    }
    if (accumulated_ >= step) accumulated_ = std::fmod(accumulated_, static_cast<double>(step));
}

void PhysicsWorld::Step(float seconds) {
    for (RigidBody* body : bodies_) SyncBody(*body);
    for (RigidBody* body : bodies_) Refold(*body);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    // A joint that could not connect is tried again only once bodies came, went or changed role.
    for (Joint* joint : joints_) {
        if (joint->constraint_ != nullptr || joint->triedAt_ == folds_) continue;
        joint->triedAt_ = folds_;
        Connect(*joint);
    }
    dynamics_->stepSimulation(seconds, 0, seconds);
    ++stepCount_;
    WriteBodies();
    events_.Collect(*dispatcher_);
    events_.Deliver();
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Add(Collider& collider) {
    if (collider.physics_ == this) return;
    collider.physics_ = this;
    collider.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    SyncCollider(collider);
}

// Also called from the collider's destructor while the world is torn down: nothing here may
// touch transforms or other objects.
void PhysicsWorld::Remove(Collider& collider) {
    if (collider.physics_ != this) return;
    Unplace(collider);
    events_.Forget(collider);
    SwapRemove(colliders_, collider);
    collider.physics_ = nullptr;
    SetBody(collider, nullptr);
}

void PhysicsWorld::Add(RigidBody& body) {
    if (body.physics_ == this) return;
    if (!bodyOf_.emplace(&body.object(), &body).second)
        return body.warn_.First(body, "the object has another RigidBody already, this one does nothing");
    body.physics_ = this;
    body.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    body.applied_ = {};
    ApplyBodySettings(body);
    const Vec3 position = body.transform().position();
    const Quat rotation = body.transform().rotation();
    const btTransform pose = ToBullet(position, rotation);
    body.body_->setWorldTransform(pose);
    body.body_->setInterpolationWorldTransform(pose);
    body.writtenPosition_ = position;
    body.writtenRotation_ = rotation;
    dynamics_->addRigidBody(body.body_.get(), static_cast<int>(body.group_), static_cast<int>(body.mask_));
    ++folds_;
    // Colliders enabled before the body (earlier on the object, or below it) join it now.
    for (Collider* collider : body.object().GetComponentsInChildren<Collider>())
        if (collider->physics_ == this) SyncCollider(*collider);
}

// Also called from the body's destructor while the world is torn down: its colliders are only
// let go here, and placed on their own at the next step.
void PhysicsWorld::Remove(RigidBody& body) {
    if (body.physics_ != this) return;
    while (!body.joints_.empty()) Disconnect(*body.joints_.back());
    // What it carried stands alone again; their colliders leave its shape and come home at the
    // next step, as its own riders find their next body then.
    while (!body.carried_.empty()) Unfold(*body.carried_.back(), false);
    btCompoundShape& shape = *body.compound_;
    while (shape.getNumChildShapes() > 0)
        Unplace(
            *static_cast<Collider*>(shape.getChildShape(shape.getNumChildShapes() - 1)->getUserPointer()));
    while (!body.riders_.empty()) {
        Collider& rider = *body.riders_.back();
        Unplace(rider);
        SetBody(rider, nullptr);
    }
    if (body.carrier_ != nullptr) {
        std::erase(body.carrier_->carried_, &body);
        body.carrier_ = nullptr;
    } else {
        dynamics_->removeRigidBody(body.body_.get());
    }
    ++folds_;
    bodyOf_.erase(&body.object());
    SwapRemove(bodies_, body);
    body.physics_ = nullptr;
}

void PhysicsWorld::Add(Joint& joint) {
    if (joint.physics_ == this) return;
    joint.physics_ = this;
    joint.slot_ = static_cast<int>(joints_.size());
    joints_.push_back(&joint);
}

void PhysicsWorld::Remove(Joint& joint) {
    if (joint.physics_ != this) return;
    Disconnect(joint);
    SwapRemove(joints_, joint);
    joint.physics_ = nullptr;
}

}  // namespace eng
