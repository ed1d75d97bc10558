#pragma once

// Content files, as the loader reads them.
//
// Scene: content/scenes/<Name>.json = { "objects": [ OBJECT, ... ] }
// Template: content/templates/<path>.json (the path may hold '/') = one OBJECT, the template root.
//
// OBJECT = {
//   "id": "spawnA",            optional, unique in the file; references use it
//   "name": "PlayerSpawn",     default: the id, else "Object"
//   "tag": "Untagged",         one of the tags in settings/project.json
//   "layer": "Default",        a layer name from the settings, or 0..31
//   "active": true,
//   "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z]   local
//   "components": [ { "type": "Catalogue", "enabled": true, "<field>": VALUE, ... } ],
//   "children": [ OBJECT, ... ]
// }
//
// A placed template (in a scene or in another template) is a full copy of the template, its
// references into itself re-linked to the copy, then changed by the placement (the copy keeps the
// template root's name unless the placement gives one):
//   { "template": "enemies/Soldier", "id", "name", "tag", "layer", "active", "position", "rotation",
//     "scale", "overrides": { "<path inside the template, "" for its root>": {
//         "name", "tag", "layer", "active", "position", "rotation", "scale",
//         "components": { "<TypeName>": { "<field>": VALUE } } } } }
// References in overrides resolve in the placing file.
//
// VALUE by field kind: bool true/false; int an integer (1.5 is an error); float a number; string;
// Vec2/Vec3/Vec4 arrays of 2/3/4 numbers, Vec4 also "#rrggbb" or "#rrggbbaa"; Quat [ex, ey, ez] in
// Euler degrees; enumeration the value's name (when it has names) or an integer in range;
// references null, { "ref": "<id>" }, { "ref": "<path from a root of the file, names joined by
// '/'>" } or { "template": "<template name>" } for a template root; a record an object of its
// fields; an array a JSON array of element values. Unknown keys and fields are errors.
//
// Every problem is one line: <file>:<line>: <object path>.<Component>.<field>[i]: expected ..., found ...

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/content_files.h"
#include "engine/content/project_settings.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace eng {

// One load, template request or content check: the files it reads, the problems it finds, and the
// templates it is in the middle of building (to catch cycles). Templates that fail are remembered
// here only, so the next load reports their problems again.
struct BuildSession {
    BuildSession(FileSet& fileSet, std::vector<ContentError>& errorList)
        : files(fileSet), errors(errorList) {}

    FileSet& files;
    std::vector<ContentError>& errors;
    bool validate = false;  // also report what each component's Validate finds (the content checker)

    struct Building {
        std::string name;
        SceneObject* root;  // once its file has made it
        bool placed;        // started by a placement, not by a reference
    };
    std::vector<Building> building;
    std::set<std::string, std::less<>> failed;
};

// Builds scenes and templates from content. Everything is built as roots of the world's templates
// scene, where no hook runs; templates stay there, cached, and scenes are moved out when complete.
class ContentLoader {
  public:
    ContentLoader(World& world, const ComponentRegistry& registry, const ProjectSettings& settings)
        : world_(world), registry_(registry), settings_(settings) {}

    // The scene's root objects, out of sight. Empty when the scene has problems, and then nothing of
    // it is left in the world.
    std::vector<SceneObject*> BuildScene(std::string_view name, BuildSession& session);

    enum class TemplateUse { Reference, Placement };
    struct TemplateResult {
        SceneObject* root = nullptr;
        std::string problem;  // for the line of the using file: missing, cyclic, bad name
        bool broken = false;  // its own file has problems, already reported
    };
    TemplateResult FindTemplate(std::string_view name, TemplateUse use, BuildSession& session);

    // The name a template root was loaded under; "" for any other object.
    std::string_view TemplateNameOf(const SceneObject& object) const;

    World& world() const { return world_; }
    const ComponentRegistry& registry() const { return registry_; }
    const ProjectSettings& settings() const { return settings_; }

  private:
    std::string CycleProblem(std::string_view name, TemplateUse use, size_t from,
                             const BuildSession& session) const;
    SceneObject* BuildTemplate(const ContentFile& file, BuildSession& session);

    World& world_;
    const ComponentRegistry& registry_;
    const ProjectSettings& settings_;
    std::map<std::string, Ref<SceneObject>, std::less<>> templates_;
};

}  // namespace eng
