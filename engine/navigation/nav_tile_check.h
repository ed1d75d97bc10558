#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <string>

namespace eng {

// Everything Detour takes on trust in one tile of stored mesh data, checked before it sees a
// byte: the counts against the tile's size, then every index inside it (polygon vertices and
// neighbours, links, detail meshes and triangles, bounding-volume nodes, off-mesh connections)
// against the array it points into, and the numbers queries compute with. The checksum of a
// cache file only catches random damage; a writer's bug or a hand-placed file gets here.
// Empty when the tile is sound, else what is wrong with it.
std::string CheckNavTile(const unsigned char* data, std::int32_t size, const dtNavMeshParams& params);

}  // namespace eng
