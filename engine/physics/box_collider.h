/*
 * Box-shaped collider: its size is measured under the object's scale, and the Bullet shape is
 * built from that result.
 */
#pragma once

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};  // before the object's scale

    void Fields(FieldList& f) override;

  protected:
    ShapeSize MeasureShape(Vec3 scale) override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeSize& size) override;
};

}  // namespace eng
