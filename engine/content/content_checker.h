#pragma once

#include <filesystem>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/component_registry.h"

namespace eng {

// Every scene under <contentRoot>/scenes and every template under /templates, checked with the
// loader itself in a scratch world: JSON, keys, every field value against its type, references,
// templates and their cycles, ids, tags and layers, and what each component's Validate reports;
// and every sprite under /sprites.
// Sorted by file, then line.
std::vector<ContentError> CheckContent(const std::filesystem::path& contentRoot,
                                       const ComponentRegistry& registry);

}  // namespace eng
