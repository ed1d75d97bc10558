#include "game/registry.h"
#include "engine/core/component_registry.h"
#include "game/session/loading_script.h"
#include "game/session/sound_manager_script.h"

namespace game {

void RegisterSessionComponents(eng::ComponentRegistry& registry) {
    registry.Add<SoundManagerScript>("SoundManagerScript");
    registry.Add<LoadingScript>("LoadingScript");
}

}  // namespace game
