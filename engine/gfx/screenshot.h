#pragma once

#include <filesystem>

#include "engine/gfx/gl_api.h"
#include "engine/math/types.h"

namespace eng {

// Reads the frame just drawn (before the swap) and writes it as an RGB PNG, top row first.
// Returns false after logging one line when the file can't be written.
bool WriteScreenshot(const GlApi& gl, Vec2 size, const std::filesystem::path& file);

}  // namespace eng
