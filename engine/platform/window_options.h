#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/sprite_files.h"
#include "engine/content/surface_textures.h"
#include "engine/render/render_quality.h"
#include "engine/ui/ui_screen.h"

namespace eng {

// `--screenshot FILE@FRAME`: that frame goes to a PNG, then the run ends.
struct ScreenshotRequest {
    std::filesystem::path file;
    std::int64_t frame = 1;  // the world's frame count, from 1
};

// Parses "FILE@FRAME" (the last '@' splits, so a file name may hold one). Malformed text gives
// nothing and says why in error.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error);

// `--safe-area LEFT,TOP,RIGHT,BOTTOM`: insets in pixels, each 0 or more.
std::optional<ScreenInsets> ParseSafeArea(std::string_view text, std::string& error);

struct WindowOptions {
    std::string title = "fps";
    int width = 1280;  // window size in screen points; the drawable may hold more pixels
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;  // off, or unavailable: frames are capped at the display rate instead
    std::optional<ScreenshotRequest> screenshot;
    bool stats = false;                          // draw calls, triangles and CPU times, printed once a second
    std::vector<SpriteShape> sprites;            // the content's own icons, drawn into the interface's atlas
    std::vector<SurfaceTexture> textures;        // the content's surface textures
    QualityPreset quality = QualityPreset::Low;  // the window's edge smoothing is chosen once, here
    std::optional<ScreenInsets> safeArea;        // kept clear of controls and interface (a simulated notch)
    std::filesystem::path touchLayoutFile;       // the player's touch layout; empty: the planned one only
};

}  // namespace eng
