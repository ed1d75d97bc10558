#include "game/registry.h"

namespace game {

void RegisterGameComponents(eng::ComponentRegistry& registry) {
    RegisterProgressComponents(registry);
    RegisterSessionComponents(registry);
    RegisterMissionComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterFrontendComponents(registry);
    RegisterOpponentsComponents(registry);
    RegisterMonetizationComponents(registry);
}

}  // namespace game
