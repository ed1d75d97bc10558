#include "engine/core/component_registry.h"
#include "game/player/generic_shooter.h"
#include "game/player/raycastfire.h"

namespace game {

void RegisterPlayerComponents(eng::ComponentRegistry& registry) {
    registry.Add<genericShooter>("genericShooter");
    registry.Add<raycastfire>("raycastfire");
}

}  // namespace game
