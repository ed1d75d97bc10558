/*
 * Gives a movable body the controller runs into a horizontal velocity, and skips kinematic ones.
 */
#include "game/player/pushbodies.h"

#include "engine/core/field_types.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"

namespace game {

void pushbodies::Fields(eng::FieldList& f) {
    f("pushPower", pushPower);
}

void pushbodies::OnControllerHit(const eng::ControllerHit& hit) {
    eng::RigidBody* body = hit.body;
    if (body == nullptr || body->isKinematic) return;
    if (hit.moveDirection.y < -0.3f) return;
    // Replaces the old velocity whatever the body's mass, vertical part included.
    body->SetVelocity(eng::Vec3(hit.moveDirection.x, 0.0f, hit.moveDirection.z) * pushPower);
}

}  // namespace game
