/*
 * Builds a Bullet cone-twist constraint between two bodies from the frames it is given. Its three
 * limits are set in degrees and go through Limit on each Build, which returns radians and corrects
 * bad values without changing the fields.
 */
#include "engine/physics/cone_twist_joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_types.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"

namespace eng {

float ConeTwistJoint::Limit(float degrees, std::string_view field) {
    if (degrees >= 0.0f && degrees <= 180.0f) return Radians(degrees);
    // 200 becomes 180 and -10 becomes 0. NaN and the infinities are caught before the clamp, which
    // would let NaN through and turn positive infinity into the widest limit; they become 0, the
    // tightest.
    const float usable = std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 180.0f) : 0.0f;
    Warn(std::string(field) + " " + NumberText(degrees) + " is not 0 to 180, using " + NumberText(usable));
    return Radians(usable);
}

void ConeTwistJoint::Fields(FieldList& f) {
    Joint::Fields(f);
    f("swingAxis", swingAxis);
    f("swing1Limit", swing1Limit).Range(0, 180).Unit("degrees");
    f("swing2Limit", swing2Limit).Range(0, 180).Unit("degrees");
    f("twistLimit", twistLimit).Range(0, 180).Unit("degrees");
}

// Bullet twists about the frame's X and takes the first swing span about its Z, which is where
// the frame puts swingAxis.
std::unique_ptr<btTypedConstraint> ConeTwistJoint::Build(btRigidBody& own, btRigidBody& other,
                                                         const btTransform& ownFrame,
                                                         const btTransform& otherFrame) {
    auto joint = std::make_unique<btConeTwistConstraint>(own, other, ownFrame, otherFrame);
    joint->setLimit(Limit(swing1Limit, "swing1Limit"), Limit(swing2Limit, "swing2Limit"),
                    Limit(twistLimit, "twistLimit"));
    return joint;
}

}  // namespace eng
