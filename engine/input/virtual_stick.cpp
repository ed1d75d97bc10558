/*
 * Measures the finger's offset from its touchdown point and publishes it as two axis values. Down
 * and Up both set the two points equal, which is what makes a fresh or released stick read 0.
 */
#include "engine/input/virtual_stick.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace eng {

bool VirtualStick::Contains(Vec2 point) const {
    return glm::distance(point, center) <= radius;
}

void VirtualStick::Down(Vec2 point) {
    origin_ = point;
    current_ = point;
}

void VirtualStick::Up(Vec2 point) {
    origin_ = point;
    current_ = point;
}

Vec2 VirtualStick::value() const {
    // Keeps both divisors below, radius and 1 - dead, above 0; written as negations so that NaN
    // fails too.
    if (!(radius > 0.0f) || !(deadZone < 1.0f)) return Vec2(0.0f);
    const Vec2 offset = (current_ - origin_) / radius;
    const float length = glm::length(offset);
    const float dead = deadZone > 0.0f ? deadZone : 0.0f;
    // dead is at least 0, so this also catches length 0 before the division by length.
    if (length <= dead) return Vec2(0.0f);
    // Rescaled past the dead zone, so the value grows from 0 rather than jumping to it.
    const float scaled = (std::min(length, 1.0f) - dead) / (1.0f - dead);
    // With a dead zone of 0.1, an offset of 0.55 radius gives (0.55 - 0.1) / 0.9 = 0.5.
    return offset / length * scaled;
}

void VirtualStick::Publish(InputSample& sample) {
    const Vec2 v = value();
    sample.Axis(horizontalAxis, v.x);
    sample.Axis(verticalAxis, v.y);
}

}  // namespace eng
