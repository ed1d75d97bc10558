#pragma once

#include "engine/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // before the object's largest scale

    void Fields(FieldList& f) override;

  protected:
    ShapeSize MeasureShape(Vec3 scale) override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeSize& size) override;
};

}  // namespace eng
