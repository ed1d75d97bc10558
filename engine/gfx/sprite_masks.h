#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace eng {

// The interface's built-in sprites, drawn in code as coverage masks and tinted by each widget's
// colour: "square", "circle", "rounded_rect", "ring", "arrow" (pointing up) and "crosshair".
std::span<const std::string_view> BuiltInSpriteNames();

// The sprite of that name as size x size coverage values, row 0 at the top; an unknown name gives
// an empty vector. Edges are antialiased.
std::vector<std::uint8_t> DrawSpriteMask(std::string_view name, int size);

// Filled outlines (x right, y up, -1..1 across) as size x size coverage values the same way,
// overlaps cut out by the even-odd rule. Row by row, so an outline's cost is its edges, not its
// area times its edges.
std::vector<std::uint8_t> DrawOutlineMask(const std::vector<std::vector<Vec2>>& outlines, int size);

}  // namespace eng
