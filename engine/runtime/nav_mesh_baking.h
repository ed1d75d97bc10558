#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// Baking a scene's navigation mesh offline, and checking the baked meshes the content ships. Both
// load the scene the way the game does (the components must be registered), so the mesh is the
// one a player's load would build.

enum class BakeResult { Baked, NothingWalkable, Failed };

// Writes scenes/<sceneName>.navmesh. message says what was written, or why nothing was.
BakeResult BakeSceneNavMesh(const std::filesystem::path& contentRoot, const std::string& sceneName,
                            std::string& message);

// Every scene of the content folder, by name, in order.
std::vector<std::string> SceneNames(const std::filesystem::path& contentRoot);

// One line per baked mesh that is stale, damaged or for no scene: "<file>: <what to do>".
std::vector<std::string> CheckBakedNavMeshes(const std::filesystem::path& contentRoot);

}  // namespace eng
