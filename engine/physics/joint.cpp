/*
 * Registers the joint with the physics world while it is enabled and takes it out on disable or
 * destruction. Both ways out go by physics_, which is null while the joint is not registered, so a
 * joint that found no physics world has nothing to undo.
 */
#include "engine/physics/joint.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace eng {

// Defined here because constraint_ owns a type that the header only declares.
Joint::Joint() = default;

// The world is torn down without hooks: a joint that is still registered leaves here.
Joint::~Joint() {
    if (physics_ != nullptr) physics_->Remove(*this);
}

void Joint::Fields(FieldList& f) {
    f("connectedBody", connectedBody).Required();
    f("anchor", anchor).Unit("m");
    f("axis", axis);
}

void Joint::Validate(std::vector<std::string>& problems) const {
    // This is a squared length: an axis shorter than 1e-6 counts as zero.
    if (!Finite(axis) || glm::dot(axis, axis) < 1e-12f)
        problems.push_back("axis: expected a direction that is not zero, found " + VectorText(axis));
}

void Joint::OnEnable() {
    if (PhysicsWorld* physics = world().GetService<PhysicsWorld>())
        physics->Add(*this);
    else
        Warn("there is no physics world, the joint does nothing");
}

void Joint::OnDisable() {
    if (physics_ != nullptr) physics_->Remove(*this);
}

float Joint::Radians(float degrees) {
    return glm::radians(degrees);
}

void Joint::Warn(std::string_view what) {
    warn_.First(*this, what);
}

}  // namespace eng
