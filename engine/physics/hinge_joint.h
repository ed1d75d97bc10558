#pragma once

#include "engine/physics/joint.h"

namespace eng {

// Turns about axis only (knees, elbows), optionally between two angles.
class HingeJoint : public Joint {
  public:
    bool useLimits = false;
    float minAngle = -90.0f;  // degrees, <= maxAngle
    float maxAngle = 90.0f;   // degrees

    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

  protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody& other,
                                             const btTransform& ownFrame,
                                             const btTransform& otherFrame) override;
};

}  // namespace eng
