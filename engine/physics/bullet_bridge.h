#pragma once

// Conversions and the tags the physics world puts on Bullet's objects; internal to the folder.
// Bullet and glm use the same vector and quaternion algebra, so values copy across unchanged.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/math/types.h"

namespace eng {

class Collider;

inline btVector3 ToBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// An object's user index says what its user pointer is: the Collider itself, or the RigidBody whose
// compound child shapes point at their colliders (and carry their layer bit in their user index).
enum class ObjectKind : int { Collider = 0, Body = 1 };

// Roles in an object's second user index, read by the pair filter and the queries.
enum ObjectRole : int {
    kRoleTrigger = 1,  // reports overlaps, pushes nothing
    kRoleMoves = 2,    // a body, a collider moving with one, or a character mover
    kRoleDynamic = 4,  // a body the simulation drives
    kRoleMover = 8,    // a character mover: its contacts are its own Move's business
};

// The collider behind a hit on object (childIndex is the compound child when object is a body),
// or null when that collider is destroyed or, for a body's child, on none of layers.
Collider* HitCollider(const btCollisionObject& object, int childIndex, std::uint32_t layers);

// A capsule of the given whole height (caps included) along axis 0 = X, 1 = Y, 2 = Z.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis);

}  // namespace eng
