#include "engine/math/rounding.h"

#include <cmath>
#include <limits>

namespace eng {

int RoundToInt(float v) {
    if (std::isnan(v)) return 0;
    // Done by hand rather than with nearbyint so the global rounding mode cannot change it.
    const double d = v;
    const double below = std::floor(d);
    const double fraction = d - below;  // exact: a float's fraction fits a double
    double rounded = below + 1.0;
    if (fraction < 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) == 0.0)) rounded = below;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

std::string FormatTwoDigits(int value) {
    // Unsigned, so the magnitude of the most negative int does not overflow.
    const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string FormatTwoDigits(float value) {
    return FormatTwoDigits(RoundToInt(value));
}

}  // namespace eng
