#pragma once

#include "engine/core/component_registry.h"

namespace game {

// Every game component by its content name. Adding a component: write the class with its field
// list, then add its line to its folder's registry.cpp.
void RegisterGameComponents(eng::ComponentRegistry& registry);

void RegisterProgressComponents(eng::ComponentRegistry& registry);
void RegisterSessionComponents(eng::ComponentRegistry& registry);
void RegisterMissionComponents(eng::ComponentRegistry& registry);
void RegisterPlayerComponents(eng::ComponentRegistry& registry);
void RegisterFrontendComponents(eng::ComponentRegistry& registry);
void RegisterOpponentsComponents(eng::ComponentRegistry& registry);
void RegisterMonetizationComponents(eng::ComponentRegistry& registry);

}  // namespace game
