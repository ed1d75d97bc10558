#pragma once

#include "engine/core/component_registry.h"

namespace eng {

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, RigidBody, CharacterMover,
// HingeJoint and ConeTwistJoint, by their content names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace eng
