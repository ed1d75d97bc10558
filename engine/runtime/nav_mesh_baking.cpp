#include "engine/runtime/nav_mesh_baking.h"

#include <algorithm>

#include "engine/core/file_source.h"
#include "engine/core/log.h"
#include "engine/navigation/baked_nav_mesh.h"
#include "engine/navigation/nav_mesh_file.h"
#include "engine/runtime/runtime.h"

namespace eng {

namespace {

// The scene loaded alone, as a fresh start would load it, with nothing kept on disk: its mesh is
// the one built (or read baked) from its geometry. Null when it has nothing walkable or fails.
struct LoadedAlone {
    // The mesh pointer is obtained from this runtime's navigation, so keep the runtime alive for
    // as long as the mesh is used.
    std::unique_ptr<Runtime> runtime;
    bool loaded = false;
    const NavMesh* mesh = nullptr;
};

// A failed load leaves loaded false and mesh null; a load with nothing walkable leaves loaded true
// and mesh null. Callers test loaded first to tell the two apart.
LoadedAlone LoadAlone(const std::filesystem::path& contentRoot, const std::string& sceneName) {
    RuntimeOptions options;
    options.contentRoot = contentRoot;
    options.offline = true;
    LoadedAlone loaded{std::make_unique<Runtime>(options)};
    loaded.loaded = loaded.runtime->scenes().Load(sceneName, Scenes::LoadMode::Single);
    if (loaded.loaded) loaded.mesh = loaded.runtime->navigation().navMesh();
    return loaded;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const char* extension) {
    std::vector<std::filesystem::path> files;
    for (const FolderEntry& entry : ListFolder(folder))
        if (entry.kind == FileKind::File && std::filesystem::path(entry.name).extension() == extension)
            files.push_back(folder / entry.name);
    return files;
}

}  // namespace

BakeResult BakeSceneNavMesh(const std::filesystem::path& contentRoot, const std::string& sceneName,
                            std::string& message) {
    // Held to the end of the function because the mesh is still read for writing and for the
    // polygon count.
    const LoadedAlone loaded = LoadAlone(contentRoot, sceneName);
    if (!loaded.loaded) {
        message = "scene \"" + sceneName + "\" did not load";
        return BakeResult::Failed;
    }
    if (loaded.mesh == nullptr) {
        message = "scene \"" + sceneName + "\" has nothing walkable to bake";
        return BakeResult::NothingWalkable;
    }
    const std::filesystem::path file = BakedNavMeshPath(contentRoot, sceneName);
    // The writer gets message as well, so the success text is set only after it returns true.
    if (!WriteNavMeshFile(*loaded.mesh, file, message)) return BakeResult::Failed;
    message =
        "baked " + file.string() + " (" + std::to_string(loaded.mesh->walkablePolygonCount()) + " polygons)";
    return BakeResult::Baked;
}

std::vector<std::string> SceneNames(const std::filesystem::path& contentRoot) {
    std::vector<std::string> names;
    // The stem drops folder and extension: scenes/arena.json becomes "arena".
    for (const std::filesystem::path& scene : FilesIn(contentRoot / "scenes", ".json"))
        names.push_back(scene.stem().string());
    return names;
}

std::vector<std::string> CheckBakedNavMeshes(const std::filesystem::path& contentRoot) {
    std::vector<std::string> problems;
    for (const std::filesystem::path& file : FilesIn(contentRoot / "scenes", ".navmesh")) {
        const std::string scene = file.stem().string();
        const std::string rebake = "; run fps --bake-navmesh " + scene;
        if (KindOfFile(contentRoot / "scenes" / (scene + ".json")) != FileKind::File) {
            problems.push_back(file.string() + ": baked navigation mesh of a scene that does not exist");
            continue;
        }
        const LogCapture quiet;
        const LoadedAlone loaded = LoadAlone(contentRoot, scene);
        if (!loaded.loaded) continue;  // the scene's own problems are reported with it
        if (loaded.mesh == nullptr) {
            problems.push_back(file.string() + ": baked navigation mesh of a scene with nothing walkable");
            continue;
        }
        std::string error;
        switch (InspectBakedNavMesh(file, loaded.mesh->hash(), loaded.mesh->settings(), error)) {
            case BakedNavMeshState::Stale:
                problems.push_back(file.string() +
                                   ": baked navigation mesh is stale (the scene changed since)" + rebake);
                break;
            case BakedNavMeshState::Damaged:
                problems.push_back(file.string() + ": baked navigation mesh is damaged (" + error + ")" +
                                   rebake);
                break;
            case BakedNavMeshState::Missing:
            case BakedNavMeshState::Current:
                break;
        }
    }
    return problems;
}

}  // namespace eng
