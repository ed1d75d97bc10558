// A navigation cache file. The checksum is recomputed first, so mutations reach the tile checks
// (random damage alone would stop at it); a mesh that is accepted is then queried the way a scene
// uses it: nearest points and paths in and between its tiles.
#include <DetourNavMesh.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/navigation/nav_mesh_file.h"
#include "engine/navigation/navigation_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    eng::SealNavMeshBytes(bytes);
    std::string error;
    const auto mesh = eng::NavMeshFromBytes(bytes, eng::NavMeshBytesHash(bytes), eng::NavSettings{}, error);
    if (mesh == nullptr) return 0;

    std::vector<eng::Vec3> centers;
    const dtNavMesh& detour = *mesh->detour();
    for (int t = 0; t < detour.getMaxTiles(); ++t) {
        const dtMeshTile* tile = detour.getTile(t);
        if (tile->header == nullptr) continue;
        const float* lo = tile->header->bmin;
        const float* hi = tile->header->bmax;
        centers.emplace_back(0.5f * (lo[0] + hi[0]), 0.5f * (lo[1] + hi[1]), 0.5f * (lo[2] + hi[2]));
        centers.emplace_back(lo[0], lo[1], lo[2]);
        centers.emplace_back(hi[0], hi[1], hi[2]);
    }
    eng::NavigationService service;
    service.SetNavMesh(mesh);
    eng::Vec3 onMesh;
    for (const eng::Vec3& p : centers) service.SamplePosition(p, 5.0f, onMesh);
    for (std::size_t i = 0; i + 1 < centers.size() && i < 16; ++i)
        service.CalculatePath(centers[i], centers[centers.size() - 1 - i]);
    return 0;
}
