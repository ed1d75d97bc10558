#include "engine/content/sprite_files.h"

#include <algorithm>
#include <cmath>

#include "engine/content/json_tree.h"
#include "engine/core/file_source.h"
#include "engine/core/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// More would only slow the atlas bake down; no icon needs them.
constexpr std::size_t kMaxPolygons = 64;
constexpr std::size_t kMaxPoints = 256;

// Calls nest to name a point: Index(Index("polygons", 2), 5) gives "polygons[2][5]".
std::string Index(const std::string& base, std::size_t i) {
    return base + "[" + std::to_string(i) + "]";
}

// On false, point may already hold a new x from a pair whose y failed, so use it only after true.
bool ReadPoint(const JsonNode& node, Vec2& point) {
    if (node.kind != JsonNode::Kind::Array || node.items.size() != 2) return false;
    for (int axis = 0; axis < 2; ++axis) {
        const JsonNode& v = node.items[static_cast<std::size_t>(axis)];
        // The range is tested on the parsed double, before narrowing to float. Exactly -1 and 1
        // pass.
        if (!v.IsNumber() || !std::isfinite(v.number) || std::fabs(v.number) > 1.0) return false;
        point[axis] = static_cast<float>(v.number);
    }
    return true;
}

}  // namespace

std::optional<SpriteShape> SpriteShapeFrom(const std::string& name, const ContentFile& file,
                                           std::vector<ContentError>& problems) {
    const std::string& path = file.path;
    // A file that failed to read or parse brings its own errors. They are passed on whole, and the
    // tree is not looked at.
    if (!file.errors.empty()) {
        problems.insert(problems.end(), file.errors.begin(), file.errors.end());
        return std::nullopt;
    }
    // A missing root, a root that is not an object and an absent key all end as a null pointer, so
    // one check below handles them together.
    const JsonNode* polygons =
        file.root && file.root->kind == JsonNode::Kind::Object ? file.root->Find("polygons") : nullptr;
    if (polygons == nullptr || polygons->kind != JsonNode::Kind::Array || polygons->items.empty() ||
        polygons->items.size() > kMaxPolygons) {
        problems.push_back({path, polygons ? polygons->line : 1, "polygons",
                            "expected an array of 1 to " + std::to_string(kMaxPolygons) +
                                " outlines, found " +
                                (polygons ? Describe(*polygons) : std::string("nothing"))});
        return std::nullopt;
    }
    SpriteShape shape{name, {}};
    for (std::size_t i = 0; i < polygons->items.size(); ++i) {
        const JsonNode& outline = polygons->items[i];
        if (outline.kind != JsonNode::Kind::Array || outline.items.size() < 3 ||
            outline.items.size() > kMaxPoints) {
            problems.push_back({path, outline.line, Index("polygons", i),
                                "expected an outline of 3 to " + std::to_string(kMaxPoints) +
                                    " points, found " + Describe(outline)});
            return std::nullopt;
        }
        // The reference stays valid while the points are added, because shape.polygons does not
        // grow again until the next outline.
        std::vector<Vec2>& points = shape.polygons.emplace_back();
        for (std::size_t p = 0; p < outline.items.size(); ++p) {
            Vec2 point{0.0f};
            if (!ReadPoint(outline.items[p], point)) {
                problems.push_back(
                    {path, outline.items[p].line, Index(Index("polygons", i), p),
                     "expected [x, y] with both from -1 to 1, found " + Describe(outline.items[p])});
                // One bad point rejects the whole sprite, including outlines already read; a
                // partial shape is not returned.
                return std::nullopt;
            }
            points.push_back(point);
        }
    }
    return shape;
}

std::vector<SpriteShape> LoadSpriteShapes(const fs::path& contentRoot, std::vector<ContentError>& problems) {
    std::vector<SpriteShape> shapes;
    const fs::path dir = contentRoot / "sprites";
    std::vector<fs::path> files;
    for (const FolderEntry& e : ListFolder(dir))
        if (e.kind == FileKind::File && e.name.ends_with(".json")) files.push_back(dir / e.name);
    for (const fs::path& file : files) {
        const std::string path = file.generic_string();
        const std::string name = file.stem().string();
        if (!ValidSceneName(name)) {
            problems.push_back({path, 0, "", "not a plain sprite name, so no image can use it"});
            continue;
        }
        if (auto shape = SpriteShapeFrom(name, ReadContentFile(path), problems))
            shapes.push_back(std::move(*shape));
    }
    return shapes;
}

std::vector<SpriteShape> LoadSpriteShapes(const fs::path& contentRoot) {
    std::vector<ContentError> problems;
    std::vector<SpriteShape> shapes = LoadSpriteShapes(contentRoot, problems);
    for (const ContentError& problem : problems) LogWarning(problem.ToString() + "; the sprite is left out");
    return shapes;
}

}  // namespace eng
