/*
 * Builds a Bullet hinge from the two joint frames and limits it to an angle range if asked.
 * Validate reports a reversed range as a content problem; Build tests the range again and leaves
 * the hinge free when it is unusable, so the joint still holds the bodies together.
 */
#include "engine/physics/hinge_joint.h"

#include <cmath>

#include "engine/core/field_types.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"

namespace eng {

void HingeJoint::Fields(FieldList& f) {
    Joint::Fields(f);
    f("useLimits", useLimits);
    f("minAngle", minAngle).Unit("degrees");
    f("maxAngle", maxAngle).Unit("degrees");
}

void HingeJoint::Validate(std::vector<std::string>& problems) const {
    Joint::Validate(problems);
    // Written as a negated <= so that a NaN angle is reported too.
    if (useLimits && !(minAngle <= maxAngle))
        problems.push_back("maxAngle: expected >= minAngle (" + NumberText(minAngle) + "), found " +
                           NumberText(maxAngle));
}

std::unique_ptr<btTypedConstraint> HingeJoint::Build(btRigidBody& own, btRigidBody& other,
                                                     const btTransform& ownFrame,
                                                     const btTransform& otherFrame) {
    // Bullet's hinge turns about its frame's Z: turn our frames so that Z is where their X (the
    // axis) was.
    const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // A quarter turn about Y carries (0, 0, 1) to (1, 0, 0). Both frames get the same turn, so
    // their relative angle is unchanged.
    auto hinge = std::make_unique<btHingeConstraint>(own, other, ownFrame * zToX, otherFrame * zToX);
    if (!useLimits) return hinge;
    // Infinite angles can pass the order test, as -infinity <= 90 does, so they are ruled out
    // separately.
    if (minAngle <= maxAngle && std::isfinite(minAngle) && std::isfinite(maxAngle))
        hinge->setLimit(Radians(minAngle), Radians(maxAngle));
    else
        Warn("minAngle " + NumberText(minAngle) + " and maxAngle " + NumberText(maxAngle) +
             " make no range, the hinge turns freely");
    return hinge;
}

}  // namespace eng
