#pragma once

#include "engine/physics/collider.h"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // the whole capsule, caps included; below 2 * radius it is a sphere
    int direction = 1;    // the axis it lies along: 0 = X, 1 = Y, 2 = Z

    void Fields(FieldList& f) override;

  protected:
    ShapeSize MeasureShape(Vec3 scale) override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeSize& size) override;
};

}  // namespace eng
