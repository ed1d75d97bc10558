#pragma once

#include "engine/physics/joint.h"

namespace eng {

// Swings within a cone around axis and twists about it a little (shoulders, hips, neck).
class ConeTwistJoint : public Joint {
  public:
    Vec3 swingAxis{0.0f, 1.0f, 0.0f};  // in this object's local space, not along axis
    float swing1Limit = 45.0f;         // swing about swingAxis
    float swing2Limit = 45.0f;         // swing about the third axis
    float twistLimit = 20.0f;          // twist either way about axis

    void Fields(FieldList& f) override;

  protected:
    Vec3 SecondaryAxis() const override { return swingAxis; }
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody& other,
                                             const btTransform& ownFrame,
                                             const btTransform& otherFrame) override;

  private:
    float Limit(float degrees, std::string_view field);  // in radians, clamped to 0..180 degrees
};

}  // namespace eng
