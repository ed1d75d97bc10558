#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace eng {

class Component;

// Shared by the physics components' Validate and their run-time fallbacks, so the content checker
// and the log describe a bad value the same way: "field: expected ..., found ...".

std::string FormatNumber(float value);  // shortest exact form: "-1", "0.25", "nan"
std::string FormatVector(Vec3 value);   // "(1, -2, 1)"
bool Finite(Vec3 value);
bool Finite(const Quat& value);

void ExpectPositive(std::vector<std::string>& problems, std::string_view field, float value);
void ExpectNotNegative(std::vector<std::string>& problems, std::string_view field, float value);
void ExpectFinite(std::vector<std::string>& problems, std::string_view field, Vec3 value);

// Logs "<Type> on '<path>': <what>" the first time only: a bad value read every step costs one
// log line per component, not one per step.
void WarnOnce(const Component& owner, bool& warned, std::string_view what);

// value when it is a finite number above zero, else fallback (with WarnOnce).
float PositiveOr(float value, float fallback, const Component& owner, std::string_view field, bool& warned);
// value when it is a finite number of at least zero, else fallback (with WarnOnce).
float NotNegativeOr(float value, float fallback, const Component& owner, std::string_view field,
                    bool& warned);

}  // namespace eng
