#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/navigation/nav_mesh.h"

namespace eng {

// A scene's navigation mesh baked offline (`fps --bake-navmesh SCENE`) and shipped beside the
// scene as scenes/<Name>.navmesh, in the cache file's format: the header's hash is the hash of
// the geometry and settings it was built from, so a scene edited since reads as stale.

std::filesystem::path BakedNavMeshPath(const std::filesystem::path& contentRoot, std::string_view sceneName);

enum class BakedNavMeshState { Missing, Current, Stale, Damaged };

// What the baked file holds for a mesh of this hash; for Damaged the reason is in error.
BakedNavMeshState InspectBakedNavMesh(const std::filesystem::path& file, std::uint64_t hash,
                                      const NavSettings& settings, std::string& error);

// The baked mesh when it is current. Null when there is none, and null with one log line when it
// is stale or damaged: the caller then builds (and caches) the mesh as usual.
std::shared_ptr<const NavMesh> LoadBakedNavMesh(const std::filesystem::path& file, std::uint64_t hash,
                                                const NavSettings& settings);

}  // namespace eng
