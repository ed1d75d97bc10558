#pragma once

#include <memory>

#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_settings.h"

namespace eng {

// The Recast pipeline, tile by tile on worker threads, with no cache in front: what
// NavMesh::Build runs when no cache has the mesh. Null with one log line when the input is
// unusable or nothing in it is walkable.
std::shared_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavSettings& settings);

}  // namespace eng
