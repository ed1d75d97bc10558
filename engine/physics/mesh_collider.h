#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

// Static level geometry: a triangle mesh given in content, or a primitive by name. It never joins
// a moving body and is never a trigger. The mesh is read when the collider is placed (enabled, or
// the object's scale changes), not every step.
class MeshCollider : public Collider {
  public:
    std::vector<Vec3> vertices;  // m, in the object's local space
    std::vector<int> triangles;  // three vertex indices per triangle
    std::string primitive;       // with no vertices: "plane" (10 m square facing up) or "cube" (1 m)

    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

  protected:
    ShapeSize MeasureShape(Vec3 scale) override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeSize& size) override;
    bool CanJoinBody() const override { return false; }
};

}  // namespace eng
