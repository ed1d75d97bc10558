#pragma once

#include <string>

#include "engine/core/world.h"

namespace eng {

// Pretty JSON of every object of the scene in hierarchy order (path, tag, layer, active flags,
// local transform) and every component with all the fields its field list declares. References
// show their target's path, "template:<name>" for a template, or null.
std::string DumpScene(World& world, const Scene& scene);

}  // namespace eng
