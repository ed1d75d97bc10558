#pragma once

#include <sstream>
#include <string>

namespace eng {

// A number as a content author wrote it ("0.5", "300", "nan"), for problem lines.
inline std::string NumberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace eng
