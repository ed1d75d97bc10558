#pragma once

#include <memory>
#include <string>

#include "engine/core/file_source.h"

namespace eng {

// Files read through SDL's RWops: on a phone a relative path names one of the package's assets,
// on a desktop a plain file. Assets can't be listed, so the packaging step writes an index at the
// root, one '/'-separated file path a line (kIndexName); listing and folders come from it.
class SdlFileSource final : public FileSource {
  public:
    static constexpr const char* kIndexName = "files.index";

    // root as SDL is to be asked for it ("content" for the package's assets/content). Null, with
    // the reason in error, when the root holds no readable index.
    static std::shared_ptr<SdlFileSource> Open(std::string root, std::string& error);

    FileKind Kind(std::string_view relative) const override { return index_.Kind(relative); }
    std::optional<std::string> Read(std::string_view relative, std::string& error) const override;
    std::vector<FolderEntry> List(std::string_view relative) const override { return index_.List(relative); }

  private:
    explicit SdlFileSource(std::string root) : root_(std::move(root)) {}

    std::string root_;
    FileIndex index_;
};

}  // namespace eng
