#pragma once

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_settings.h"

namespace eng {

// One tile of Detour mesh data, in a buffer from dtAlloc (the mesh frees it with dtFree).
struct NavTileData {
    struct Free {
        void operator()(unsigned char* p) const { dtFree(p); }
    };
    std::unique_ptr<unsigned char[], Free> bytes;
    int size = 0;
};

// A built navigation mesh: immutable once made, shared by everyone who walks on it.
//
// Main thread only (the caches are not locked), like the rest of the game; the build itself uses
// worker threads for its tiles.
class NavMesh {
  public:
    // The mesh for this geometry and these settings: from memory when a mesh with the same hash
    // is still alive, else from <cacheDir>/navmesh-<hash>.bin when that file is sound, else built
    // (and written there). A cache file that is unreadable, damaged or for another hash is
    // rebuilt with one log line, and so is one that was being loaded when the process died. Null, with one
    // log line, when nothing walkable can be built.
    static std::shared_ptr<const NavMesh> Build(const NavGeometry& geometry, const NavSettings& settings,
                                                std::optional<std::filesystem::path> cacheDir = std::nullopt);

    // Assembles a mesh from tile data (the builder's or a cache file's). Null with the reason in
    // error when Detour refuses it.
    static std::shared_ptr<NavMesh> FromTiles(const NavSettings& settings, std::uint64_t hash,
                                              const dtNavMeshParams& params, std::vector<NavTileData> tiles,
                                              bool fromDisk, std::string& error);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavSettings& settings() const { return settings_; }
    std::uint64_t hash() const { return hash_; }
    bool loadedFromDisk() const { return fromDisk_; }
    int walkablePolygonCount() const;  // polygons agents can use (islands dropped at build are not)

    // Detour's crowd takes a mutable mesh but only reads it; nobody changes a built mesh.
    dtNavMesh* detour() const { return mesh_; }

  private:
    NavMesh(const NavSettings& settings, std::uint64_t hash, bool fromDisk);

    NavSettings settings_;
    std::uint64_t hash_;
    bool fromDisk_;
    dtNavMesh* mesh_ = nullptr;
};

}  // namespace eng
