/*
 * Supplies the sphere's field, measured size and Bullet shape to Collider. The radius travels in
 * slot 0 of ShapeSize, where BuildShape reads it.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/core/field_types.h"
#include "engine/physics/bullet_bridge.h"

namespace eng {

void SphereCollider::Fields(FieldList& f) {
    Collider::Fields(f);
    f("radius", radius).Min(0, exclusive).Unit("m");
}

// A sphere stays round: the largest scale axis wins.
Collider::ShapeSize SphereCollider::MeasureShape(Vec3 scale) {
    // A scale of (1, 3, 2) passes 3 as the factor.
    return {Scaled(radius, "radius", std::max({scale.x, scale.y, scale.z})), 0.0f, 0.0f, 0.0f};
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const ShapeSize& size) {
    return std::make_unique<btSphereShape>(size[0]);
}

}  // namespace eng
