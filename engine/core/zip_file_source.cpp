#include "engine/core/zip_file_source.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace eng {

namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kStored = 0;

std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

std::optional<std::string> ReadRange(std::ifstream& in, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

// A name an archive may hold for a file we serve: relative, no "." or ".." parts, no empty ones.
bool PlainEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::uint32_t ZipCrc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

ZipFileSource::ZipFileSource(std::filesystem::path archive, std::map<std::string, Entry, std::less<>> entries)
    : archive_(std::move(archive)), entries_(std::move(entries)) {
    for (const auto& [path, entry] : entries_) index_.Add(path);
}

std::shared_ptr<ZipFileSource> ZipFileSource::Open(const std::filesystem::path& archive, std::string folder,
                                                   std::string& error) {
    std::ifstream in(archive, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the archive";
        return nullptr;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
    // The end record sits in the last 22 bytes plus a comment of at most 64 KiB.
    const std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndSize + 0xFFFF));
    const std::optional<std::string> end = ReadRange(in, size - tail, tail);
    std::size_t at = std::string::npos;
    if (end && tail >= kEndSize)
        for (std::size_t i = tail - kEndSize + 1; i-- > 0;)
            if (U32(*end, i) == kEndOfDirectory) {
                at = i;
                break;
            }
    if (at == std::string::npos) {
        error = "not a zip archive (no end of central directory)";
        return nullptr;
    }
    const std::uint16_t count = U16(*end, at + 10);
    const std::uint32_t directorySize = U32(*end, at + 12);
    const std::uint32_t directoryOffset = U32(*end, at + 16);
    if (static_cast<std::uint64_t>(directoryOffset) + directorySize > size) {
        error = "the central directory lies outside the archive";
        return nullptr;
    }
    const std::optional<std::string> directory = ReadRange(in, directoryOffset, directorySize);
    if (!directory) {
        error = "cannot read the central directory";
        return nullptr;
    }

    folder = TrimmedRelativePath(folder);
    const std::string prefix = folder.empty() ? "" : folder + "/";
    std::map<std::string, Entry, std::less<>> files;
    std::size_t p = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (p + kDirectoryEntrySize > directory->size() || U32(*directory, p) != kDirectoryEntry) {
            error = "the central directory is damaged at entry " + std::to_string(i);
            return nullptr;
        }
        const std::size_t nameLength = U16(*directory, p + 28);
        const std::size_t skip = nameLength + U16(*directory, p + 30) + U16(*directory, p + 32);
        if (p + kDirectoryEntrySize + skip > directory->size()) {
            error = "the central directory is damaged at entry " + std::to_string(i);
            return nullptr;
        }
        const std::string name = directory->substr(p + kDirectoryEntrySize, nameLength);
        const Entry entry{U16(*directory, p + 10), U32(*directory, p + 16), U32(*directory, p + 20),
                          U32(*directory, p + 24), U32(*directory, p + 42)};
        p += kDirectoryEntrySize + skip;
        // Folders are known from the files in them; names that could step outside the root are
        // never served.
        if (name.ends_with('/') || !name.starts_with(prefix) || !PlainEntryName(name)) continue;
        files.emplace(name.substr(prefix.size()), entry);
    }
    return std::shared_ptr<ZipFileSource>(new ZipFileSource(archive, std::move(files)));
}

FileKind ZipFileSource::Kind(std::string_view relative) const {
    return index_.Kind(relative);
}

std::optional<std::string> ZipFileSource::Read(std::string_view relative, std::string& error) const {
    const auto it = entries_.find(TrimmedRelativePath(relative));
    if (it == entries_.end()) {
        error = Kind(relative) == FileKind::Folder ? "a folder, not a file" : "no such file";
        return std::nullopt;
    }
    const Entry& e = it->second;
    if (e.method != kStored) {
        error = "compressed in the archive (method " + std::to_string(e.method) + "); store it uncompressed";
        return std::nullopt;
    }
    std::ifstream in(archive_, std::ios::binary);
    const std::optional<std::string> header = ReadRange(in, e.headerOffset, kLocalHeaderSize);
    if (!header || U32(*header, 0) != kLocalHeader) {
        error = "the archive is damaged (no local header)";
        return std::nullopt;
    }
    const std::uint64_t start =
        std::uint64_t{e.headerOffset} + kLocalHeaderSize + U16(*header, 26) + U16(*header, 28);
    std::optional<std::string> bytes = ReadRange(in, start, e.size);
    if (!bytes || e.packedSize != e.size || ZipCrc32(*bytes) != e.crc) {
        error = "the archive is damaged (the entry's bytes do not match its checksum)";
        return std::nullopt;
    }
    return bytes;
}

std::vector<FolderEntry> ZipFileSource::List(std::string_view relative) const {
    return index_.List(relative);
}

}  // namespace eng
