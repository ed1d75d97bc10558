#pragma once

#include <stb/stb_image.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/math/types.h"

namespace test {

// A PNG read back from disk, addressed like the screen: x right, y up from the bottom row.
// Empty (width 0) when the file can't be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    explicit Picture(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
        if (data == nullptr) return;
        rgb.assign(data, data + static_cast<std::size_t>(width) * height * 3);
        stbi_image_free(data);
    }
    glm::ivec3 At(eng::Vec2 screen) const {
        const int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y);
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

}  // namespace test
