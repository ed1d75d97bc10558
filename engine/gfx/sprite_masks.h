#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

// The interface's built-in sprites, drawn in code as coverage masks and tinted by each widget's
// colour: "square", "circle", "rounded_rect", "ring", "arrow" (pointing up) and "crosshair".
std::span<const std::string_view> BuiltInSpriteNames();

// The sprite of that name as size x size coverage values, row 0 at the top; an unknown name gives
// an empty vector. Edges are antialiased.
std::vector<std::uint8_t> DrawSpriteMask(std::string_view name, int size);

}  // namespace eng
