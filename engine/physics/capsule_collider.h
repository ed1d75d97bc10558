#pragma once

#include "engine/physics/collider.h"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;  // m, > 0
    float height = 2.0f;  // m, > 0: the whole capsule, caps included; below 2 * radius it is a sphere
    int direction = 1;    // the axis it lies along: 0 = X, 1 = Y, 2 = Z

    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

  protected:
    ShapeSize MeasureShape(Vec3 scale) override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeSize& size) override;
};

}  // namespace eng
