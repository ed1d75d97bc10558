#include "engine/physics/box_collider.h"

#include "engine/core/field_types.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"

namespace eng {

void BoxCollider::Fields(FieldList& f) {
    Collider::Fields(f);
    f("size", size).Min(0, exclusive).Unit("m");
}

Collider::ShapeSize BoxCollider::MeasureShape(Vec3 scale) {
    return {0.5f * Scaled(size.x, "size.x", scale.x), 0.5f * Scaled(size.y, "size.y", scale.y),
            0.5f * Scaled(size.z, "size.z", scale.z), 0.0f};
}

// Bullet shrinks the collision margin of thin boxes itself, so their outside stays exact.
std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const ShapeSize& half) {
    return std::make_unique<btBoxShape>(btVector3(half[0], half[1], half[2]));
}

}  // namespace eng
