/*
 * Sizes a capsule from its fields and the object's scale. The axis travels with radius and height
 * in the ShapeSize, so a new direction changes the measured numbers too.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/core/field_types.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"

namespace eng {

void CapsuleCollider::Fields(FieldList& f) {
    Collider::Fields(f);
    f("radius", radius).Min(0, exclusive).Unit("m");
    f("height", height).Min(0, exclusive).Unit("m");
    f("direction", direction).Range(0, 2);
}

// The height follows the scale along the capsule's axis, the radius the larger of the other two.
Collider::ShapeSize CapsuleCollider::MeasureShape(Vec3 scale) {
    // Only this copy is corrected, before it indexes scale; the field keeps what was set.
    int axis = direction;
    if (axis < 0 || axis > 2) {
        Warn("direction " + std::to_string(direction) + " is not 0, 1 or 2, using 1");
        axis = 1;
    }
    const float along = scale[axis];
    // For axis 2 the others are 0 and 1, so scale (1, 3, 2) gives across 3 and along 2.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    return {Scaled(radius, "radius", across), Scaled(height, "height", along), static_cast<float>(axis),
            0.0f};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const ShapeSize& size) {
    return MakeCapsule(size[0], size[1], static_cast<int>(size[2]));
}

}  // namespace eng
