/*
 * Produces navigation meshes and shares them by the hash of their geometry and settings. Build
 * tries the meshes still alive in memory, then the cache file, and only then runs the builder and
 * writes the file. FromTiles assembles a Detour mesh from tile data, taking over each tile's
 * memory as it is accepted. A cache file that can't be used costs only a rebuild, never a failed
 * Build.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourNavMeshQuery.h>

#include <unordered_map>

#include "engine/core/cache_load_guard.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_file.h"

namespace eng {

namespace {
// Meshes still in use by someone, so a scene loaded again (or a second service) shares one.
std::unordered_map<std::uint64_t, std::weak_ptr<const NavMesh>>& MemoryCache() {
    // Weak pointers let a mesh die with its last user. The map has no lock, so calls to Build must
    // not overlap.
    static std::unordered_map<std::uint64_t, std::weak_ptr<const NavMesh>> cache;
    return cache;
}

// The first queries a scene makes, asked once in every tile while the file is still suspect.
void ProbeEveryTile(const NavMesh& mesh) {
    const dtNavMesh& detour = *mesh.detour();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (query == nullptr || dtStatusFailed(query->init(&detour, 64))) {
        dtFreeNavMeshQuery(query);
        return;
    }
    const dtQueryFilter filter;
    for (int t = 0; t < detour.getMaxTiles(); ++t) {
        const dtMeshTile* tile = detour.getTile(t);
        if (tile->header == nullptr) continue;
        float center[3], extents[3], nearest[3];
        for (int axis = 0; axis < 3; ++axis) {
            center[axis] = 0.5f * (tile->header->bmin[axis] + tile->header->bmax[axis]);
            // Half the tile's size plus a metre on each side: bounds of 0 to 32 give centre 16 and
            // extent 17, enough to take in the whole tile.
            extents[axis] = 0.5f * (tile->header->bmax[axis] - tile->header->bmin[axis]) + 1.0f;
        }
        dtPolyRef ref = 0;
        // The answer is unused; the point is to make Detour walk the tile's data now.
        query->findNearestPoly(center, extents, &filter, &ref, nearest);
    }
    dtFreeNavMeshQuery(query);
}

std::shared_ptr<const NavMesh> FromDisk(const std::filesystem::path& file, std::uint64_t hash,
                                        const NavSettings& settings) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    if (CacheLoadGuard::WasInterrupted(file)) {
        LogWarning("Navigation cache " + file.string() +
                   " ignored (the game stopped while loading it); building the mesh again");
        return nullptr;
    }
    // Created after the WasInterrupted check and held until return, so both the read and the probe
    // below run under it.
    const CacheLoadGuard guard(file);
    std::string error;
    std::shared_ptr<const NavMesh> mesh = ReadNavMeshFile(file, hash, settings, error);
    // A null mesh with no error text is passed over silently, and Build goes on to make a new one.
    if (!mesh && !error.empty())
        LogWarning("Navigation cache " + file.string() + " ignored (" + error + "); building the mesh again");
    if (mesh) ProbeEveryTile(*mesh);
    return mesh;
}
}  // namespace

NavMesh::NavMesh(const NavSettings& settings, std::uint64_t hash, bool fromDisk)
    : settings_(settings), hash_(hash), fromDisk_(fromDisk), mesh_(dtAllocNavMesh()) {}

NavMesh::~NavMesh() {
    dtFreeNavMesh(mesh_);
}

std::shared_ptr<NavMesh> NavMesh::FromTiles(const NavSettings& settings, std::uint64_t hash,
                                            const dtNavMeshParams& params, std::vector<NavTileData> tiles,
                                            bool fromDisk, std::string& error) {
    std::shared_ptr<NavMesh> mesh(new NavMesh(settings, hash, fromDisk));
    // The constructor doesn't check its allocation, so a null mesh_ is caught here.
    if (mesh->mesh_ == nullptr || dtStatusFailed(mesh->mesh_->init(&params))) {
        error = "Detour refused the mesh layout";
        return nullptr;
    }
    for (NavTileData& tile : tiles) {
        // Detour takes ownership only when addTile succeeds. On failure the tile still belongs to
        // its NavTileData, while tiles already added are freed with the mesh.
        if (dtStatusFailed(
                mesh->mesh_->addTile(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            error = "Detour refused a tile";
            return nullptr;
        }
        // Releasing earlier would leak a refused tile; not releasing would free an accepted one
        // twice.
        tile.bytes.release();  // the mesh frees it now
    }
    return mesh;
}

int NavMesh::walkablePolygonCount() const {
    int count = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile->header == nullptr) continue;
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (tile->polys[p].flags != 0) ++count;
    }
    return count;
}

std::shared_ptr<const NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavSettings& settings,
                                              std::optional<std::filesystem::path> cacheDir) {
    const std::uint64_t hash = geometry.Hash(settings);
    auto& memory = MemoryCache();
    // Expired entries go first, so the lookup below doesn't find a dead one and return null, and
    // the map doesn't fill up with them.
    std::erase_if(memory, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = memory.find(hash); it != memory.end()) return it->second.lock();

    std::shared_ptr<const NavMesh> mesh;
    const std::optional<std::filesystem::path> file =
        cacheDir ? std::optional(NavMeshFilePath(*cacheDir, hash)) : std::nullopt;
    if (file) mesh = FromDisk(*file, hash, settings);
    if (!mesh) {
        std::shared_ptr<NavMesh> built = BuildNavMesh(geometry, settings);
        // Nothing is remembered after a failed build, so the next call tries again.
        if (!built) return nullptr;
        std::string error;
        if (file && !WriteNavMeshFile(*built, *file, error))
            LogWarning("Navigation cache " + file->string() + " not written (" + error + ")");
        mesh = std::move(built);
    }
    // Meshes from disk and newly built ones are both registered; the entry alone doesn't keep them
    // alive.
    memory[hash] = mesh;
    return mesh;
}

}  // namespace eng
