#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/json_tree.h"

namespace eng {

// One scene or template file, read and parsed. Touches no world, so it can be made on a
// background thread and handed to the main thread.
struct ContentFile {
    std::string path;  // as messages show it: <content root>/scenes/Demo.json
    bool missing = false;
    std::optional<JsonNode> root;      // empty when missing or not JSON
    std::vector<ContentError> errors;  // reading and parsing problems
};

// Far above any scene a level designer makes (the largest shipped one is under 200 KB), far below
// one that would keep a load busy for minutes: a larger file is refused before it is read.
inline constexpr std::uintmax_t kMaxContentFileBytes = 16 * 1024 * 1024;

ContentFile ReadContentFile(const std::string& path);
// The same for text already in memory, named path in messages.
ContentFile ParseContentFile(const std::string& path, std::string_view text);

// Scene names are plain names and template names relative paths under templates/, so a stored or
// remote name can't reach outside the content folder.
bool ValidSceneName(std::string_view name);
bool ValidTemplateName(std::string_view name);

// The files one load needs, each read once.
class FileSet {
  public:
    explicit FileSet(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

    std::string ScenePath(std::string_view name) const;
    std::string TemplatePath(std::string_view name) const;

    const ContentFile& Scene(std::string_view name);
    const ContentFile& Template(std::string_view name);

    // The named file is this text instead of what is on disk (for tools that feed content from
    // memory, such as the fuzz targets).
    void SetScene(std::string_view name, std::string_view text);
    void SetTemplate(std::string_view name, std::string_view text);

    // Reads the scene and every template it places or names, and those templates' own, reporting
    // (files read, files known so far) after each one.
    void ReadSceneAndTemplates(std::string_view sceneName, const std::function<void(int, int)>& progress);
    // Each file read so far that parsed.
    void ForEachRoot(const std::function<void(const JsonNode&)>& visit) const;

  private:
    const ContentFile& Get(const std::string& key, const std::string& path);

    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<ContentFile>, std::less<>> files_;
};

}  // namespace eng
