/*
 * Traces a raw Bullet hit back to the live Collider behind it, and builds capsules from their
 * whole height.
 */
#include "engine/physics/bullet_bridge.h"

#include <algorithm>

#include "engine/physics/collider.h"

namespace eng {

Collider* HitCollider(const btCollisionObject& object, int childIndex, std::uint32_t layers) {
    Collider* collider = nullptr;
    if (object.getUserIndex() == static_cast<int>(ObjectKind::Collider)) {
        collider = static_cast<Collider*>(object.getUserPointer());
    } else {
        const auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
        // An index of -1 or one past the last child means no collider here; getChildShape must not
        // be reached with it.
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        const btCollisionShape* child = compound->getChildShape(childIndex);
        // Children of one body can be on different layers, so each is tested here; a collider on
        // its own is not tested against layers.
        if ((static_cast<std::uint32_t>(child->getUserIndex()) & layers) == 0) return nullptr;
        collider = static_cast<Collider*>(child->getUserPointer());
    }
    // Destroyed colliders stay in Bullet until the end of the frame; nobody may see them meanwhile.
    return collider != nullptr && collider->tomb()->alive() ? collider : nullptr;
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
    // Bullet's height leaves out the caps: radius 0.5 with height 2 gives 1, and with height 0.8
    // gives 0, a sphere.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace eng
