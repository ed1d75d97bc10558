/*
 * Hands the world one delayed destroy in Start, using waitTime as read there.
 */
#include "game/player/wait_and_destroy.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"

namespace game {

void waitAndDestroy::Fields(eng::FieldList& f) {
    f("waitTime", waitTime);
}

void waitAndDestroy::Start() {
    world().Destroy(&object(), waitTime);
}

}  // namespace game
