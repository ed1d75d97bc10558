/*
 * Fills a registry given by the caller with the concrete physics components. Each name is a string
 * literal separate from its class, so renaming a class leaves the content names as they are. The
 * Collider base itself gets no entry.
 */
#include "engine/physics/registry.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace eng {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<RigidBody>("RigidBody");
    registry.Add<CharacterMover>("CharacterMover");
    registry.Add<HingeJoint>("HingeJoint");
    registry.Add<ConeTwistJoint>("ConeTwistJoint");
}

}  // namespace eng
