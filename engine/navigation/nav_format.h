#pragma once

#include <cstdio>
#include <string>

#include "engine/math/types.h"

namespace eng {

// A point for log lines: "(1.50, 0.00, -3.25)".
inline std::string DescribePoint(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

}  // namespace eng
