#include "engine/content/content_files.h"

#include <set>

#include "engine/core/file_source.h"

namespace eng {

namespace {

// An empty name counts as unsafe, which also lets ValidTemplateName call front() and back() after
// this check.
bool HasUnsafePart(std::string_view name) {
    return name.empty() || name.find('\\') != std::string_view::npos ||
           name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos ||
           name.find(':') != std::string_view::npos;
}

// Every template name a file places or references: the strings under "template" keys.
void CollectTemplateNames(const JsonNode& node, std::vector<std::string>& out) {
    for (const JsonNode& item : node.items) {
        // Array items and keys other than "template" are not collected, but the walk still goes
        // down into them.
        if (node.kind == JsonNode::Kind::Object && item.key == "template" &&
            item.kind == JsonNode::Kind::String)
            out.push_back(item.text);
        CollectTemplateNames(item, out);
    }
}

}  // namespace

ContentFile ReadContentFile(const std::string& path) {
    ContentFile file;
    file.path = path;
    if (KindOfFile(path) != FileKind::File) {
        file.missing = true;
        return file;
    }
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, error);
    if (!text) {
        file.errors.push_back({path, 0, "", "cannot read the file (" + error + ")"});
        return file;
    }
    return ParseContentFile(path, *text);
}

ContentFile ParseContentFile(const std::string& path, std::string_view text) {
    ContentFile file;
    file.path = path;
    ParsedJson parsed = ParseJson(text);
    for (JsonProblem& p : parsed.problems) file.errors.push_back({path, p.line, "", std::move(p.message)});
    file.root = std::move(parsed.root);
    return file;
}

bool ValidSceneName(std::string_view name) {
    return !HasUnsafePart(name) && name.find('/') == std::string_view::npos;
}

bool ValidTemplateName(std::string_view name) {
    return !HasUnsafePart(name) && name.front() != '/' && name.back() != '/' &&
           name.find("//") == std::string_view::npos;
}

std::string FileSet::ScenePath(std::string_view name) const {
    return (root_ / "scenes" / (std::string(name) + ".json")).generic_string();
}

std::string FileSet::TemplatePath(std::string_view name) const {
    return (root_ / "templates" / (std::string(name) + ".json")).generic_string();
}

const ContentFile& FileSet::Scene(std::string_view name) {
    return Get("scenes/" + std::string(name), ScenePath(name));
}

const ContentFile& FileSet::Template(std::string_view name) {
    return Get("templates/" + std::string(name), TemplatePath(name));
}

void FileSet::SetScene(std::string_view name, std::string_view text) {
    // Replaces an entry already read, so a reference returned earlier by Scene for this name no
    // longer holds.
    files_["scenes/" + std::string(name)] =
        std::make_unique<ContentFile>(ParseContentFile(ScenePath(name), text));
}

void FileSet::SetTemplate(std::string_view name, std::string_view text) {
    files_["templates/" + std::string(name)] =
        std::make_unique<ContentFile>(ParseContentFile(TemplatePath(name), text));
}

// The reference stays good until SetScene or SetTemplate replaces that entry, since later reads
// add map nodes without moving this file.
const ContentFile& FileSet::Get(const std::string& key, const std::string& path) {
    auto it = files_.find(key);
    if (it == files_.end())
        it = files_.emplace(key, std::make_unique<ContentFile>(ReadContentFile(path))).first;
    return *it->second;
}

void FileSet::ReadSceneAndTemplates(std::string_view sceneName,
                                    const std::function<void(int, int)>& progress) {
    std::vector<std::string> queue;
    std::set<std::string, std::less<>> seen;
    auto enqueue = [&](const ContentFile& file) {
        // A file that is missing or didn't parse names no templates; its problem stays stored for
        // the build to report.
        if (!file.root) return;
        std::vector<std::string> names;
        CollectTemplateNames(*file.root, names);
        for (std::string& n : names)
            if (ValidTemplateName(n) && seen.insert(n).second) queue.push_back(std::move(n));
    };
    enqueue(Scene(sceneName));
    int done = 1;
    // The total grows as templates turn up: a scene naming A and B reports (1, 3), and if A then
    // names C the next report is (2, 4).
    progress(done, done + static_cast<int>(queue.size()));
    // Goes by index because enqueue can grow the queue during the loop. The seen set ends the walk
    // even when templates name each other.
    for (size_t i = 0; i < queue.size(); ++i) {
        enqueue(Template(queue[i]));
        ++done;
        progress(done, done + static_cast<int>(queue.size() - i - 1));
    }
}

void FileSet::ForEachRoot(const std::function<void(const JsonNode&)>& visit) const {
    for (const auto& [key, file] : files_)
        if (file->root) visit(*file->root);
}

}  // namespace eng
