#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/zip_file_source.h"

namespace test {

// Writes a zip archive of stored (uncompressed) entries, as a package tool stores assets.
class ZipWriter {
  public:
    // method: what the entry claims (0 stored); the bytes are always written as given.
    void Add(std::string name, std::string bytes, std::uint16_t method = 0) {
        entries_.push_back(
            {std::move(name), std::move(bytes), method, static_cast<std::uint32_t>(out_.size())});
        const Entry& e = entries_.back();
        Put32(out_, 0x04034b50);
        for (const std::uint16_t v : {20, 0, static_cast<int>(e.method), 0, 0}) Put16(out_, v);
        Put32(out_, eng::ZipCrc32(e.bytes));
        Put32(out_, static_cast<std::uint32_t>(e.bytes.size()));
        Put32(out_, static_cast<std::uint32_t>(e.bytes.size()));
        Put16(out_, static_cast<std::uint16_t>(e.name.size()));
        Put16(out_, 0);
        out_ += e.name;
        out_ += e.bytes;
    }

    // Every file below folder, named by its path relative to it under prefix.
    void AddFolder(const std::filesystem::path& folder, const std::string& prefix) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Add(prefix + file.lexically_relative(folder).generic_string(), bytes);
        }
    }

    // The archive: the entries so far, then their directory.
    std::string Finish() const {
        std::string archive = out_;
        const auto directoryAt = static_cast<std::uint32_t>(archive.size());
        for (const Entry& e : entries_) {
            Put32(archive, 0x02014b50);
            for (const std::uint16_t v : {20, 20, 0, static_cast<int>(e.method), 0, 0}) Put16(archive, v);
            Put32(archive, eng::ZipCrc32(e.bytes));
            Put32(archive, static_cast<std::uint32_t>(e.bytes.size()));
            Put32(archive, static_cast<std::uint32_t>(e.bytes.size()));
            Put16(archive, static_cast<std::uint16_t>(e.name.size()));
            for (int i = 0; i < 4; ++i) Put16(archive, 0);
            Put32(archive, 0);
            Put32(archive, e.offset);
            archive += e.name;
        }
        const auto directorySize = static_cast<std::uint32_t>(archive.size()) - directoryAt;
        Put32(archive, 0x06054b50);
        Put16(archive, 0), Put16(archive, 0);
        Put16(archive, static_cast<std::uint16_t>(entries_.size()));
        Put16(archive, static_cast<std::uint16_t>(entries_.size()));
        Put32(archive, directorySize), Put32(archive, directoryAt), Put16(archive, 0);
        return archive;
    }

    void Write(const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << Finish(); }

  private:
    struct Entry {
        std::string name;
        std::string bytes;
        std::uint16_t method;
        std::uint32_t offset;
    };
    static void Put16(std::string& out, std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    static void Put32(std::string& out, std::uint32_t v) {
        Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
        Put16(out, static_cast<std::uint16_t>(v >> 16));
    }

    std::vector<Entry> entries_;
    std::string out_;
};

}  // namespace test
