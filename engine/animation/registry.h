#pragma once

#include "engine/core/component_registry.h"

namespace eng {

// Animator and ClipPlayer, by their content names.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace eng
