#pragma once

#include "engine/math/types.h"

namespace eng {

// An axis-aligned rectangle in screen pixels: origin at the bottom-left corner of the screen, y up.
struct Rect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // The left and bottom edges belong to the rectangle, the right and top ones to its neighbours.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

}  // namespace eng
