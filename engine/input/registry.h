#pragma once

#include "engine/core/component_registry.h"

namespace eng {

// Input is a service with its sources (see input.h); scenes place no input components.
void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace eng
