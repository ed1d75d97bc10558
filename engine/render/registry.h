/*
 * Declares the single call that adds the render components to a registry.
 */
#pragma once

#include "engine/core/component_registry.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
