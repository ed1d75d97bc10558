/*
 * Scales the turn by the frame's delta time, so the default 45 degrees per second holds at any
 * frame rate.
 */
#include "game/player/continuous_rotation.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"

namespace game {

void ContinuousRotation::Fields(eng::FieldList& f) {
    f("degreesPerSecond", degreesPerSecond);
}

void ContinuousRotation::Update() {
    transform().Rotate(degreesPerSecond * world().clock().deltaTime());
}

}  // namespace game
