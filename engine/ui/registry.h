/*
 * Declares the call that adds the interface components to a registry.
 */
#pragma once

#include "engine/core/component_registry.h"

namespace eng {

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace eng
