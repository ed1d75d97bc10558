/*
 * Registers the saved-progress component under the type name that scene files use.
 */
#include "engine/core/component_registry.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void RegisterProgressComponents(eng::ComponentRegistry& registry) {
    registry.Add<PlayerPrefManager>("PlayerPrefManager");
}

}  // namespace game
