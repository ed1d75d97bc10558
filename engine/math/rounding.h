#pragma once

#include <string>

namespace eng {

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Values beyond int saturate
// and NaN gives 0.
int RoundToInt(float v);

// The "00" number format: at least two digits, zero padded, sign in front ("07", "123", "-07").
std::string FormatTwoDigits(int value);
// Rounds as RoundToInt first, so 59.5 shows "60" and 4.5 shows "04".
std::string FormatTwoDigits(float value);

}  // namespace eng
