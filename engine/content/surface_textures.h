#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content_error.h"

namespace eng {

// A tiling surface picture (asphalt, brick, cloth...) as the renderer takes it: square RGBA, every
// texture of the content the same size. <content>/textures/textures.json lists them:
//   {"size": 128, "textures": [{"name": "brick", "file": "brick.png", "metres": 3.0}, ...]}
// where metres is how much of a surface one copy of the picture covers. The PNGs are made by
// tools/texture_generator (see content/textures/README.md).
struct SurfaceTexture {
    std::string name;
    float metres = 1.0f;
    int size = 0;
    std::vector<std::uint8_t> rgba;  // size * size * 4, the top row first
};

// At most this many: the renderer's array holds them behind its plain white layer.
inline constexpr int kMaxSurfaceTextures = 15;

// Every usable texture of the list, in its order. A bad entry (unknown file, wrong size, a PNG
// that doesn't decode, a repeated name) is left out with one problem in the usual form; a folder
// without textures/ simply has none.
std::vector<SurfaceTexture> LoadSurfaceTextures(const std::filesystem::path& contentRoot,
                                                std::vector<ContentError>& problems);

// The same for a window about to open: each problem is one warning line.
std::vector<SurfaceTexture> LoadSurfaceTextures(const std::filesystem::path& contentRoot);

std::vector<std::string> NamesOf(const std::vector<SurfaceTexture>& textures);

}  // namespace eng
