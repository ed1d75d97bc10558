/*
 * Puts a collider into the world's PhysicsWorld when it is enabled and takes it out when it is
 * disabled or destroyed; physics_ tells whether there is anything to undo. The size helpers for
 * derived shapes share one WarnOnce with the other warnings.
 */
#include "engine/physics/collider.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
std::uint64_t nextColliderOrder = 1;  // main thread only, like the rest of the scene
}

Collider::Collider() : bulletObject_(std::make_unique<btCollisionObject>()), order_(nextColliderOrder++) {}

// The world is torn down without hooks: a collider that is still registered leaves here.
Collider::~Collider() {
    if (physics_ != nullptr) physics_->Remove(*this);
}

void Collider::Fields(FieldList& f) {
    f("isTrigger", isTrigger);
    f("center", center).Unit("m");
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = world().GetService<PhysicsWorld>())
        physics->Add(*this);
    else
        Warn("there is no physics world, nothing collides with it");
}

void Collider::OnDisable() {
    // Still null if OnEnable found no physics world.
    if (physics_ != nullptr) physics_->Remove(*this);
}

float Collider::Positive(float value, std::string_view field) {
    return PositiveOr(value, kSmallestSize, *this, field, warn_);
}

float Collider::NotNegative(float value, std::string_view field) {
    return NotNegativeOr(value, 0.0f, *this, field, warn_);
}

float Collider::Scaled(float value, std::string_view field, float scale) {
    const float scaled = Positive(value, field) * scale;
    // Clamped after scaling and without a warning: 0.5 at scale 0 or -1 gives 0.001. The
    // comparison is false for NaN, so a NaN scale ends there too.
    return scaled > kSmallestSize ? scaled : kSmallestSize;
}

void Collider::Warn(std::string_view what) {
    warn_.First(*this, what);
}

}  // namespace eng
