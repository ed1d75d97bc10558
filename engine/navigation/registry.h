#pragma once

#include "engine/core/component_registry.h"

namespace eng {

// NavAgent, by its content name.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace eng
