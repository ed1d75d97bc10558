#pragma once

#include <DetourNavMesh.h>

#include <span>
#include <vector>

#include "engine/math/math.h"

namespace eng {

// Marks every polygon of a walkable island that no seed stands on as unusable (flags 0, which
// Detour's queries skip). A seed stands on the island whose polygon lies within reach (half
// extents) of it. With no seed on any island, the largest island by walkable area stays.
// Returns the seeds that stand on nothing.
std::vector<Vec3> DropUnseededIslands(dtNavMesh& mesh, std::span<const Vec3> seeds, Vec3 reach);

}  // namespace eng
