#include "engine/content/surface_textures.h"

#include <stb_image.h>

#include <cmath>

#include "engine/content/content_files.h"
#include "engine/content/json_tree.h"
#include "engine/core/file_source.h"
#include "engine/core/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr int kMinSize = 16;
constexpr int kMaxSize = 512;

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

struct Entry {
    std::string name, file;
    double metres = 0;
    int line = 0;
};

// Empty when the entry reads, else what is wrong with it.
std::string ReadEntry(const JsonNode& node, Entry& entry) {
    entry.line = node.line;
    if (node.kind != JsonNode::Kind::Object)
        return "expected {\"name\", \"file\", \"metres\"}, found " + Describe(node);
    const JsonNode* name = node.Find("name");
    const JsonNode* file = node.Find("file");
    const JsonNode* metres = node.Find("metres");
    if (name == nullptr || name->kind != JsonNode::Kind::String || !ValidSceneName(name->text))
        return "name: expected a plain name, found " + (name ? Describe(*name) : std::string("nothing"));
    entry.name = name->text;
    // A bare file name: the list can't point outside its own folder.
    if (file == nullptr || file->kind != JsonNode::Kind::String ||
        !ValidSceneName(fs::path(file->text).stem().string()) ||
        fs::path(file->text).filename() != fs::path(file->text) || fs::path(file->text).extension() != ".png")
        return "file: expected a .png name in textures/, found " +
               (file ? Describe(*file) : std::string("nothing"));
    entry.file = file->text;
    if (metres == nullptr || !metres->IsNumber() || !std::isfinite(metres->number) || metres->number <= 0)
        return "metres: expected > 0, found " + (metres ? Describe(*metres) : std::string("nothing"));
    entry.metres = metres->number;
    return {};
}

// Empty when the picture decodes at the list's size.
std::string Decode(const fs::path& file, int size, SurfaceTexture& out) {
    // Through the process's file view: on a phone the pictures are the package's assets.
    std::string error;
    const std::optional<std::string> bytes = ReadWholeFile(file, error);
    if (!bytes) return "cannot read the picture: " + error;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                            static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (pixels == nullptr) return std::string("cannot read the picture: ") + stbi_failure_reason();
    if (w != size || h != size) {
        stbi_image_free(pixels);
        return "expected " + std::to_string(size) + "x" + std::to_string(size) + " pixels, found " +
               std::to_string(w) + "x" + std::to_string(h);
    }
    out.size = size;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(size) * size * 4);
    stbi_image_free(pixels);
    return {};
}

}  // namespace

std::vector<SurfaceTexture> LoadSurfaceTextures(const fs::path& contentRoot,
                                                std::vector<ContentError>& problems) {
    std::vector<SurfaceTexture> textures;
    const fs::path dir = contentRoot / "textures";
    if (KindOfFile(dir) != FileKind::Folder) return textures;
    const ContentFile list = ReadContentFile((dir / "textures.json").generic_string());
    const std::string& path = list.path;
    if (!list.errors.empty()) {
        problems.insert(problems.end(), list.errors.begin(), list.errors.end());
        return textures;
    }
    const JsonNode* root = list.root ? &*list.root : nullptr;
    const JsonNode* size = root && root->kind == JsonNode::Kind::Object ? root->Find("size") : nullptr;
    const JsonNode* items = root && root->kind == JsonNode::Kind::Object ? root->Find("textures") : nullptr;
    if (size == nullptr || size->kind != JsonNode::Kind::Int || !PowerOfTwo(static_cast<int>(size->number)) ||
        size->number < kMinSize || size->number > kMaxSize) {
        problems.push_back({path, size ? size->line : 1, "size",
                            "expected a power of two from " + std::to_string(kMinSize) + " to " +
                                std::to_string(kMaxSize) + ", found " +
                                (size ? Describe(*size) : std::string("nothing"))});
        return textures;
    }
    if (items == nullptr || items->kind != JsonNode::Kind::Array) {
        problems.push_back(
            {path, items ? items->line : 1, "textures",
             "expected an array, found " + (items ? Describe(*items) : std::string("nothing"))});
        return textures;
    }
    for (size_t i = 0; i < items->items.size(); ++i) {
        const std::string where = "textures[" + std::to_string(i) + "]";
        Entry entry;
        if (std::string problem = ReadEntry(items->items[i], entry); !problem.empty()) {
            problems.push_back({path, entry.line, where, problem});
            continue;
        }
        bool repeated = false;
        for (const SurfaceTexture& t : textures) repeated = repeated || t.name == entry.name;
        if (repeated || static_cast<int>(textures.size()) >= kMaxSurfaceTextures) {
            problems.push_back({path, entry.line, where,
                                repeated ? "a second texture named '" + entry.name + "'"
                                         : "more than " + std::to_string(kMaxSurfaceTextures) + " textures"});
            continue;
        }
        SurfaceTexture texture{entry.name, static_cast<float>(entry.metres), 0, {}};
        if (std::string problem = Decode(dir / entry.file, static_cast<int>(size->number), texture);
            !problem.empty()) {
            problems.push_back({(dir / entry.file).generic_string(), 0, "", problem});
            continue;
        }
        textures.push_back(std::move(texture));
    }
    return textures;
}

std::vector<SurfaceTexture> LoadSurfaceTextures(const fs::path& contentRoot) {
    std::vector<ContentError> problems;
    std::vector<SurfaceTexture> textures = LoadSurfaceTextures(contentRoot, problems);
    for (const ContentError& problem : problems)
        LogWarning(problem.ToString() + "; drawn without that texture");
    return textures;
}

std::vector<std::string> NamesOf(const std::vector<SurfaceTexture>& textures) {
    std::vector<std::string> names;
    for (const SurfaceTexture& t : textures) names.push_back(t.name);
    return names;
}

}  // namespace eng
