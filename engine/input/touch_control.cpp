/*
 * Builds the two touch shapes and tests points against them; kind decides which fields count.
 */
#include "engine/input/touch_control.h"

#include <glm/geometric.hpp>

namespace eng {

TouchShape TouchShape::Rectangle(Vec2 min, Vec2 size) {
    TouchShape s;
    s.kind = Kind::Rectangle;
    s.min = min;
    s.size = size;
    return s;
}

TouchShape TouchShape::Circle(Vec2 center, float radius) {
    TouchShape s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = radius;
    return s;
}

bool TouchShape::Contains(Vec2 point) const {
    if (kind == Kind::Circle) return glm::distance(point, center) <= radius;
    const Vec2 max = min + size;
    // The max edges are excluded, so a point on the shared edge of two adjoining rectangles hits
    // only one of them.
    return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
}

}  // namespace eng
