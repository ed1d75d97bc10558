#include "engine/platform/sdl_file_source.h"

#include <SDL.h>

#include <sstream>

namespace eng {

namespace {

std::optional<std::string> ReadRw(const std::string& path, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        error = "no such file (" + std::string(SDL_GetError()) + ")";
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    std::size_t n = 0;
    while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) bytes.append(buffer, n);
    SDL_RWclose(rw);
    return bytes;
}

}  // namespace

std::shared_ptr<SdlFileSource> SdlFileSource::Open(std::string root, std::string& error) {
    std::shared_ptr<SdlFileSource> source(new SdlFileSource(std::move(root)));
    std::string why;
    const std::optional<std::string> index = ReadRw(source->root_ + "/" + kIndexName, why);
    if (!index) {
        error = std::string("no ") + kIndexName + " in " + source->root_ + ": " + why;
        return nullptr;
    }
    std::istringstream lines(*index);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only plain relative paths: the index can't point a read outside the root.
        const std::string path = TrimmedRelativePath(line);
        if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) continue;
        source->index_.Add(path);
    }
    return source;
}

std::optional<std::string> SdlFileSource::Read(std::string_view relative, std::string& error) const {
    const std::string path = TrimmedRelativePath(relative);
    if (index_.Kind(path) != FileKind::File) {
        error = index_.Kind(path) == FileKind::Folder ? "a folder, not a file" : "no such file";
        return std::nullopt;
    }
    return ReadRw(root_ + "/" + path, error);
}

}  // namespace eng
