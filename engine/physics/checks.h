#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/problems.h"
#include "engine/math/types.h"

namespace eng {

class Component;

// Shared by the physics components' Validate and their run-time fallbacks, so the content checker
// and the log describe a bad value the same way: "field: expected ..., found ...".

// value when it is a finite number above zero, else fallback (with WarnOnce).
float PositiveOr(float value, float fallback, const Component& owner, std::string_view field, WarnOnce& warn);
// value when it is a finite number of at least zero, else fallback (with WarnOnce).
float NotNegativeOr(float value, float fallback, const Component& owner, std::string_view field,
                    WarnOnce& warn);

}  // namespace eng
