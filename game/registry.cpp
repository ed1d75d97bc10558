#include "game/registry.h"

namespace game {

void RegisterGameComponents(eng::ComponentRegistry& registry) { RegisterProgressComponents(registry); }

}  // namespace game
