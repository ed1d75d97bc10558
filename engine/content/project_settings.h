#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"

namespace eng {

// Layer names, known tags and how layers meet in physics, from content/settings/project.json:
//   { "layers": [32 names], "tags": [...],
//     "physics": { "ignoreCollisions": [["Player", "Weapon"], ...], "queriesHitTriggers": false } }
// Content names layers and tags; the settings say which exist.
struct ProjectSettings {
    static constexpr int kLayerCount = 32;

    std::array<std::string, kLayerCount> layers;  // "" for an unnamed layer
    std::vector<std::string> tags;
    std::vector<std::pair<int, int>> ignoredCollisions;  // layer pairs that pass through each other
    bool queriesHitTriggers = false;

    // The engine's own layers and tags, used when the file is missing or broken; a game names its
    // layers and tags in its project file.
    static ProjectSettings Defaults();
    // Reads <contentRoot>/settings/project.json. A missing file gives the defaults with one log
    // line; a broken one gives the defaults and its problems in errors.
    static ProjectSettings Load(const std::filesystem::path& contentRoot, std::vector<ContentError>& errors);

    int LayerIndex(std::string_view name) const;  // -1 if no layer has that name
    bool KnownTag(std::string_view tag) const;
    std::string_view LayerName(int index) const;  // "" when unnamed or out of range
};

}  // namespace eng
