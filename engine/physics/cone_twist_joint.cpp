#include "engine/physics/cone_twist_joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_types.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"

namespace eng {

namespace {
void ExpectAngle(std::vector<std::string>& problems, std::string_view field, float degrees) {
    if (!(degrees >= 0.0f && degrees <= 180.0f))
        problems.push_back(std::string(field) + ": expected 0 to 180, found " + FormatNumber(degrees));
}
}  // namespace

float ConeTwistJoint::Limit(float degrees, std::string_view field) {
    if (degrees >= 0.0f && degrees <= 180.0f) return Radians(degrees);
    const float usable = std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 180.0f) : 0.0f;
    Warn(std::string(field) + " " + FormatNumber(degrees) + " is not 0 to 180, using " +
         FormatNumber(usable));
    return Radians(usable);
}

void ConeTwistJoint::Fields(FieldList& f) {
    Joint::Fields(f);
    f("swingAxis", swingAxis);
    f("swing1Limit", swing1Limit);
    f("swing2Limit", swing2Limit);
    f("twistLimit", twistLimit);
}

void ConeTwistJoint::Validate(std::vector<std::string>& problems) const {
    Joint::Validate(problems);
    ExpectAngle(problems, "swing1Limit", swing1Limit);
    ExpectAngle(problems, "swing2Limit", swing2Limit);
    ExpectAngle(problems, "twistLimit", twistLimit);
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
