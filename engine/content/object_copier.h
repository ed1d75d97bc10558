#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace eng {

// A copy of original and everything under it, made as a root of `staging` (a scene where nothing
// comes alive, so no hook sees a half-made copy). References that pointed inside the original
// subtree point at the matching object or component of the copy; the others keep their target.
// Components of unregistered types can't be made again: each is skipped with a log line.
SceneObject& CopySubtree(SceneObject& original, Scene& staging, const ComponentRegistry& registry);

}  // namespace eng
