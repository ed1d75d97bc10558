/*
 * Fills one registry by passing it to each folder's own registration function in turn; what gets
 * registered is decided there.
 */
#include "game/registry.h"

namespace game {

void RegisterGameComponents(eng::ComponentRegistry& registry) {
    RegisterProgressComponents(registry);
    RegisterMissionComponents(registry);
    RegisterFrontendComponents(registry);
    RegisterOpponentsComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterMonetizationComponents(registry);
}

}  // namespace game
