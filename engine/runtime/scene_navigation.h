#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/scene.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/navigation_service.h"

namespace eng {

class World;

// The walkable world as the level designer built it: every static collider (no body on it or
// above it, not a trigger) of the scene, whether its object is active yet or not — a level's
// objects are switched on only once it is chosen, and its streets must be walkable then. Agents
// placed in the scene seed the islands that are kept.
void CollectStaticGeometry(const Scene& scene, NavGeometry& geometry);

// Rebuilds the navigation mesh from every loaded scene, the new one included, before the new
// scene's agents come alive. A scene that is the whole walkable world uses the mesh baked beside
// it in the content folder when it is current; otherwise the mesh is built and cached by its
// geometry in memory and, given a folder, on disk, so loading the same level again costs a file read.
class SceneNavigation {
  public:
    SceneNavigation(World& world, NavigationService& navigation,
                    std::optional<std::filesystem::path> cacheDir, std::filesystem::path contentRoot = {});
    void OnSceneBuilt(const Scene& scene);

  private:
    World& world_;
    NavigationService& navigation_;
    std::optional<std::filesystem::path> cacheDir_;
    std::filesystem::path contentRoot_;  // empty: no baked meshes
    NavSettings settings_;
};

}  // namespace eng
