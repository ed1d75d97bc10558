#include "engine/content/content_checker.h"

#include <algorithm>
#include <string>

#include "engine/content/content_loader.h"
#include "engine/content/sprite_files.h"
#include "engine/content/surface_textures.h"
#include "engine/core/file_source.h"
#include "engine/render/texture_catalogue.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Names of the .json files under dir, as the loader names them: relative, '/'-separated, no
// extension. Sorted, so the check reads files in a stable order. A scene .json that is no file (a
// folder) is a problem: the game would find the name and fail to read it.
std::vector<std::string> JsonNames(const fs::path& dir, bool recursive, std::vector<ContentError>& errors) {
    std::vector<std::string> files;
    if (recursive) {
        files = ListFilesBelow(dir);
    } else {
        for (const FolderEntry& e : ListFolder(dir)) {
            if (e.kind == FileKind::File)
                files.push_back(e.name);
            else if (e.name.ends_with(".json"))
                errors.push_back(
                    {(dir / e.name).generic_string(), 0, "", "not a file, so it can't be loaded"});
        }
    }
    std::vector<std::string> names;
    for (const std::string& file : files)
        if (file.ends_with(".json")) names.push_back(file.substr(0, file.size() - 5));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<ContentError> CheckContent(const fs::path& contentRoot, const ComponentRegistry& registry) {
    std::vector<ContentError> errors;
    if (KindOfFile(contentRoot) != FileKind::Folder) {
        errors.push_back({contentRoot.generic_string(), 0, "", "no such content folder"});
        return errors;
    }
    const ProjectSettings settings = ProjectSettings::Load(contentRoot, errors);
    World scratch;
    // MeshRenderers name their textures against the list, so a misspelt one is a line here.
    TextureCatalogue textures(NamesOf(LoadSurfaceTextures(contentRoot, errors)));
    scratch.SetService<TextureCatalogue>(&textures);
    ContentLoader loader(scratch, registry, settings);
    FileSet files(contentRoot);
    BuildSession session(files, errors);
    session.validate = true;

    for (const std::string& name : JsonNames(contentRoot / "templates", true, errors)) {
        const auto found = loader.FindTemplate(name, ContentLoader::TemplateUse::Reference, session);
        if (!found.problem.empty()) errors.push_back({files.TemplatePath(name), 0, "", found.problem});
    }
    for (const std::string& name : JsonNames(contentRoot / "scenes", false, errors)) {
        if (!ValidSceneName(name)) {
            errors.push_back({files.ScenePath(name), 0, "", "not a plain scene name, so it can't be loaded"});
            continue;
        }
        for (SceneObject* root : loader.BuildScene(name, session)) scratch.DestroyNow(root);
    }
    LoadSpriteShapes(contentRoot, errors);
    std::stable_sort(errors.begin(), errors.end(), [](const ContentError& a, const ContentError& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return errors;
}

}  // namespace eng
