#include "engine/core/component_registry.h"
#include "game/frontend/button_sound_script.h"
#include "game/frontend/front_end_stand_in_script.h"
#include "game/frontend/loading_script.h"
#include "game/frontend/sound_manager_script.h"

namespace game {

void RegisterFrontendComponents(eng::ComponentRegistry& registry) {
    registry.Add<SoundManagerScript>("SoundManagerScript");
    registry.Add<ButtonSoundScript>("ButtonSoundScript");
    registry.Add<LoadingScript>("LoadingScript");
    registry.Add<FrontEndStandInScript>("FrontEndStandInScript");
}

}  // namespace game
