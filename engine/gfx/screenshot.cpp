/*
 * Copies the framebuffer into memory, reorders it for PNG and writes the file. Each failure it
 * detects is logged and returns false.
 */
#include "engine/gfx/screenshot.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "engine/core/log.h"

namespace eng {

bool WriteScreenshot(const GlApi& gl, Vec2 size, const std::filesystem::path& file) {
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    if (width <= 0 || height <= 0) {
        LogError("Screenshot: nothing drawn to write to " + file.string());
        return false;
    }
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    // The row arithmetic below assumes no padding; an alignment of 8 would pad rows of odd width.
    // The setting stays in force in the context afterwards.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL hands the rows over bottom-up; a PNG starts at the top.
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 reads GL row 2. Source pixels are 4 bytes and target pixels
        // 3, which drops the alpha.
        const std::uint8_t* from = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        std::uint8_t* to = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) to[x * 3 + c] = from[x * 4 + c];
    }
    if (stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        LogError("Screenshot: cannot write " + file.string());
        return false;
    }
    LogInfo("Screenshot: wrote " + file.string() + " (" + std::to_string(width) + "x" +
            std::to_string(height) + ")");
    return true;
}

}  // namespace eng
