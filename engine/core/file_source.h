#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class FileKind { None, File, Folder };

struct FolderEntry {
    std::string name;  // one path part, no separator
    FileKind kind = FileKind::File;
};

// Where the game's read-only files come from: plain files on a desktop, the package's assets on a
// phone, an archive in the tests. Paths given to a source are relative to its root, '/'-separated,
// "" for the root itself. Sources are read from the loading thread as well as the main thread, so
// every call must be safe to make from two threads at once.
class FileSource {
  public:
    virtual ~FileSource() = default;
    virtual FileKind Kind(std::string_view relative) const = 0;
    // The whole file, or nullopt with the reason in error.
    virtual std::optional<std::string> Read(std::string_view relative, std::string& error) const = 0;
    // What a folder holds, sorted by name; empty for a missing folder or a file.
    virtual std::vector<FolderEntry> List(std::string_view relative) const = 0;
};

// The folders of a source that knows only its files' paths (an archive, a package's index):
// folders are the paths' prefixes.
class FileIndex {
  public:
    // While the source is made, before it is shared.
    void Add(std::string relative) { files_.insert(std::move(relative)); }
    FileKind Kind(std::string_view relative) const;
    std::vector<FolderEntry> List(std::string_view relative) const;

  private:
    std::set<std::string, std::less<>> files_;
};

// "a/b/" and "./a/b" as "a/b".
std::string TrimmedRelativePath(std::string_view relative);

// The process's one view of files for reading. A path at or under a mounted root is answered by
// that root's source; every other path by the plain file system, so a desktop run mounts nothing.
// Mounting a root again replaces its source.
void MountFileSource(const std::filesystem::path& root, std::shared_ptr<const FileSource> source);
void UnmountFileSource(const std::filesystem::path& root);

FileKind KindOfFile(const std::filesystem::path& path);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder);
// Every file at any depth below folder, as '/'-separated paths relative to it, in path order
// (depth first, each folder's names sorted; "a/b" before "a-b").
std::vector<std::string> ListFilesBelow(const std::filesystem::path& folder);

// A source mounted for as long as it lives (a test's archive, a tool's package).
class ScopedFileSource {
  public:
    ScopedFileSource(std::filesystem::path root, std::shared_ptr<const FileSource> source);
    ~ScopedFileSource();
    ScopedFileSource(const ScopedFileSource&) = delete;
    ScopedFileSource& operator=(const ScopedFileSource&) = delete;

  private:
    std::filesystem::path root_;
};

}  // namespace eng
