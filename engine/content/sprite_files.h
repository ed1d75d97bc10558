#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/content_files.h"
#include "engine/math/types.h"

namespace eng {

// A picture the interface draws by name, made of filled outlines: icons a game needs beyond the
// engine's own shapes. <content>/sprites/NAME.json holds
//   {"polygons": [[[x, y], [x, y], [x, y], ...], ...]}
// with x to the right and y up, both -1..1 across the sprite. Where outlines overlap, the even-odd
// rule leaves a hole, so a ring is two outlines.
struct SpriteShape {
    std::string name;
    std::vector<std::vector<Vec2>> polygons;
};

// Every sprite file of the content folder, sorted by name. A file that can't be drawn is left out
// with one problem in the usual form; a folder without sprites/ simply has none.
std::vector<SpriteShape> LoadSpriteShapes(const std::filesystem::path& contentRoot,
                                          std::vector<ContentError>& problems);

// The same for a window about to open: each unusable file is one warning line, and left out.
std::vector<SpriteShape> LoadSpriteShapes(const std::filesystem::path& contentRoot);

// The sprite one read file describes; nullopt, with one problem, when it can't be drawn.
std::optional<SpriteShape> SpriteShapeFrom(const std::string& name, const ContentFile& file,
                                           std::vector<ContentError>& problems);

}  // namespace eng
