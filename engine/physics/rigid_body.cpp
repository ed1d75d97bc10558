#include "engine/physics/rigid_body.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
constexpr float kSmallestMass = 0.001f;  // kg, what unusable masses are clamped to
}

// The Bullet body exists from construction, so the accessors work before registration. It has no
// motion state, so its pose must be set explicitly, as PhysicsWorld::Add does. It keeps a raw
// pointer to the compound, which is declared first and therefore destroyed last.
RigidBody::RigidBody() : compound_(std::make_unique<btCompoundShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(static_cast<int>(ObjectKind::Body));
}

// The world is torn down without hooks: a body that is still registered leaves here.
RigidBody::~RigidBody() {
    // Bullet's world holds a raw pointer to body_, so removal has to happen before the members are
    // destroyed. After OnDisable, or once the PhysicsWorld is gone, physics_ is null and this is
    // skipped.
    if (physics_ != nullptr) physics_->Remove(*this);
}

void RigidBody::Fields(FieldList& f) {
    f("mass", mass).Min(0, exclusive).Unit("kg");
    f("drag", drag).Min(0).Unit("1/s");
    f("angularDrag", angularDrag).Min(0).Unit("1/s");
    f("useGravity", useGravity);
    f("isKinematic", isKinematic);
    f("constraints", constraints_);
}

void RigidBody::Validate(std::vector<std::string>& problems) const {
    // Bits outside the mask of 126 are reported: 14 passes, while 130 fails because of its 128
    // bit.
    if ((constraints_ & ~static_cast<int>(Freeze::All)) != 0)
        problems.push_back("constraints: expected a sum of freeze flags (2, 4, 8, 16, 32, 64), found " +
                           std::to_string(constraints_));
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* physics = world().GetService<PhysicsWorld>())
        physics->Add(*this);
    else
        warn_.First(*this, "there is no physics world, the body does nothing");
}

void RigidBody::OnDisable() {
    if (physics_ != nullptr) physics_->Remove(*this);
}

Vec3 RigidBody::velocity() const {
    return FromBullet(body_->getLinearVelocity());
}
Vec3 RigidBody::angularVelocity() const {
    return FromBullet(body_->getAngularVelocity());
}

void RigidBody::SetVelocity(Vec3 value) {
    if (!Finite(value)) return warn_.First(*this, "SetVelocity got numbers that are not finite, ignored");
    body_->setLinearVelocity(ToBullet(value));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    body_->activate(true);
}

void RigidBody::SetAngularVelocity(Vec3 value) {
    if (!Finite(value))
        return warn_.First(*this, "SetAngularVelocity got numbers that are not finite, ignored");
    body_->setAngularVelocity(ToBullet(value));
    body_->activate(true);
}

void RigidBody::SetConstraints(Freeze value) {
    // Stray bits are dropped, so the stored value passes Validate.
    constraints_ = static_cast<int>(value) & static_cast<int>(Freeze::All);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (!Accepts(force, "AddForce")) return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass when it integrates, which cancels this factor: 10 m/s² on 2
            // kg is applied as 20 N.
            body_->applyCentralForce(f * UsableMass());
            break;
        // At once, with the mass as the content has it now (Bullet's copy is refreshed each step).
        case ForceMode::Impulse:
            // Writing the velocity directly bypasses Bullet's per-axis linear factor, so it is
            // multiplied in here. An impulse of 10 N·s on 2 kg adds 5 m/s on an axis whose factor
            // is 1.
            body_->setLinearVelocity(body_->getLinearVelocity() +
                                     f * body_->getLinearFactor() / UsableMass());
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void RigidBody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    AddForce(Rotation() * localForce, mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    if (!Accepts(force, "AddForceAtPosition") || !Accepts(worldPosition, "AddForceAtPosition")) return;
    // The mass-blind modes are their massive twins times the mass, so the turn they cause has the
    // right size too.
    const bool massBlind = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const Vec3 push = massBlind ? force * UsableMass() : force;
    const ForceMode pushMode = mode == ForceMode::Acceleration     ? ForceMode::Force
                               : mode == ForceMode::VelocityChange ? ForceMode::Impulse
                                                                   : mode;
    // The centre of mass is the object's origin; Bullet's copy of it is stale while a carrier holds
    // the body.
    const Vec3 arm = worldPosition - transform().position();
    AddForce(push, pushMode);
    AddTorque(glm::cross(arm, push), pushMode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!Accepts(torque, "AddTorque")) return;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Torque is inertia times angular acceleration, so the inverse tensor is inverted
            // back. With an inverse inertia of 0.5 about a principal axis, 3 rad/s² needs a torque
            // of 6 N·m.
            const btMatrix3x3& inverseInertia = body_->getInvInertiaTensorWorld();
            if (btFabs(inverseInertia.determinant()) > SIMD_EPSILON)
                body_->applyTorque(inverseInertia.inverse() * t);
            break;
        }
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void RigidBody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    AddTorque(Rotation() * localTorque, mode);
}

bool RigidBody::IsSleeping() const {
    // A body that Bullet has only marked as wanting to sleep still counts as awake.
    return body_->getActivationState() == ISLAND_SLEEPING;
}
void RigidBody::WakeUp() {
    body_->activate(true);
}

float RigidBody::UsableMass() {
    // The field is public and can change at any moment, so it is checked at each use; AddForce
    // divides by the result.
    return PositiveOr(mass, kSmallestMass, *this, "mass", warn_);
}

bool RigidBody::Accepts(Vec3 value, const char* what) {
    // Tested first, so a kinematic body ignores even non-finite input without a warning.
    if (isKinematic) return false;
    if (Finite(value)) return true;
    warn_.First(*this, std::string(what) + " got numbers that are not finite, ignored");
    return false;
}

Quat RigidBody::Rotation() const {
    // This is Bullet's pose, which can differ from the transform if game code has moved the object
    // since the last sync.
    return FromBullet(body_->getWorldTransform().getRotation());
}

}  // namespace eng
