#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/file_source.h"

namespace eng {

// The files of a zip archive (an Android package's assets are one) as a file source. Entries must
// be stored uncompressed, as packaging tools store assets that are read in place; a compressed
// entry reads as an error that says so. Each read opens the archive afresh, so two threads may
// read at once.
class ZipFileSource final : public FileSource {
  public:
    // folder: the archive's folder that becomes the source's root ("assets/content" in a
    // package, "" for the whole archive). Null, with the reason in error, for a file that is not
    // a readable zip archive.
    static std::shared_ptr<ZipFileSource> Open(const std::filesystem::path& archive, std::string folder,
                                               std::string& error);

    FileKind Kind(std::string_view relative) const override;
    std::optional<std::string> Read(std::string_view relative, std::string& error) const override;
    std::vector<FolderEntry> List(std::string_view relative) const override;

  private:
    struct Entry {
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint32_t packedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t headerOffset = 0;
    };

    ZipFileSource(std::filesystem::path archive, std::map<std::string, Entry, std::less<>> entries);

    std::filesystem::path archive_;
    std::map<std::string, Entry, std::less<>> entries_;  // by path relative to the root
    FileIndex index_;
};

// The zip archives' CRC-32 (the polynomial 0xEDB88320), for writers of archives as well.
std::uint32_t ZipCrc32(std::string_view bytes);

}  // namespace eng
