#include "engine/core/file_source.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <sstream>

namespace eng {

namespace {

namespace fs = std::filesystem;

FileKind PlainKind(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return FileKind::None;
    if (fs::is_regular_file(status)) return FileKind::File;
    if (fs::is_directory(status)) return FileKind::Folder;
    return FileKind::None;
}

std::optional<std::string> PlainRead(const fs::path& path, std::string& error) {
    if (const FileKind kind = PlainKind(path); kind != FileKind::File) {
        error = kind == FileKind::Folder ? "a folder, not a file" : "no such file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return std::move(text).str();
}

std::vector<FolderEntry> PlainList(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const FileKind kind = PlainKind(it->path());
        if (kind != FileKind::None) entries.push_back({it->path().filename().string(), kind});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

struct Mounts {
    std::shared_mutex mutex;
    std::map<std::string, std::shared_ptr<const FileSource>> byRoot;  // lexically normal roots
};

Mounts& TheMounts() {
    static Mounts mounts;
    return mounts;
}

std::string RootKey(const fs::path& root) {
    std::string key = root.lexically_normal().generic_string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

// The source answering for path and the path relative to its root; the plain file system (null
// source) when no root covers it.
std::pair<std::shared_ptr<const FileSource>, std::string> Resolve(const fs::path& path) {
    Mounts& mounts = TheMounts();
    std::shared_lock lock(mounts.mutex);
    if (mounts.byRoot.empty()) return {nullptr, {}};
    const std::string full = RootKey(path);
    for (const auto& [root, source] : mounts.byRoot) {
        if (full == root) return {source, ""};
        if (full.size() > root.size() && full.starts_with(root) && full[root.size()] == '/')
            return {source, full.substr(root.size() + 1)};
    }
    return {nullptr, {}};
}

void CollectBelow(const fs::path& folder, const std::string& prefix, std::vector<std::string>& out) {
    for (const FolderEntry& e : ListFolder(folder)) {
        const std::string relative = prefix.empty() ? e.name : prefix + "/" + e.name;
        if (e.kind == FileKind::Folder)
            CollectBelow(folder / e.name, relative, out);
        else
            out.push_back(relative);
    }
}

}  // namespace

std::string TrimmedRelativePath(std::string_view relative) {
    std::string path(relative);
    while (path.starts_with("./")) path.erase(0, 2);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

FileKind FileIndex::Kind(std::string_view relative) const {
    const std::string path = TrimmedRelativePath(relative);
    if (files_.contains(path)) return FileKind::File;
    if (path.empty()) return FileKind::Folder;
    const std::string prefix = path + "/";
    const auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->starts_with(prefix) ? FileKind::Folder : FileKind::None;
}

std::vector<FolderEntry> FileIndex::List(std::string_view relative) const {
    const std::string path = TrimmedRelativePath(relative);
    const std::string prefix = path.empty() ? "" : path + "/";
    std::vector<FolderEntry> entries;
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->starts_with(prefix); ++it) {
        const std::string rest = it->substr(prefix.size());
        const std::size_t slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        const bool known =
            std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& e) { return e.name == name; });
        if (!known) entries.push_back({name, slash == std::string::npos ? FileKind::File : FileKind::Folder});
    }
    // "a.json" sorts before "a/b.json" among paths but after the folder "a" among names.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

void MountFileSource(const fs::path& root, std::shared_ptr<const FileSource> source) {
    Mounts& mounts = TheMounts();
    std::unique_lock lock(mounts.mutex);
    mounts.byRoot[RootKey(root)] = std::move(source);
}

void UnmountFileSource(const fs::path& root) {
    Mounts& mounts = TheMounts();
    std::unique_lock lock(mounts.mutex);
    mounts.byRoot.erase(RootKey(root));
}

FileKind KindOfFile(const fs::path& path) {
    const auto [source, relative] = Resolve(path);
    return source ? source->Kind(relative) : PlainKind(path);
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& error) {
    const auto [source, relative] = Resolve(path);
    return source ? source->Read(relative, error) : PlainRead(path, error);
}

std::vector<FolderEntry> ListFolder(const fs::path& folder) {
    const auto [source, relative] = Resolve(folder);
    return source ? source->List(relative) : PlainList(folder);
}

std::vector<std::string> ListFilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    CollectBelow(folder, "", files);
    return files;
}

ScopedFileSource::ScopedFileSource(fs::path root, std::shared_ptr<const FileSource> source)
    : root_(std::move(root)) {
    MountFileSource(root_, std::move(source));
}

ScopedFileSource::~ScopedFileSource() {
    UnmountFileSource(root_);
}

}  // namespace eng
