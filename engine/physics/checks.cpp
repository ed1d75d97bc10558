/*
 * Screens numeric settings before use: a usable value passes through unchanged, while a bad one is
 * reported through the caller's WarnOnce and replaced by the caller's fallback.
 */
#include "engine/physics/checks.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {
float Fallback(float value, float fallback, const Component& owner, std::string_view field, WarnOnce& warn) {
    warn.First(owner, std::string(field) + " " + NumberText(value) + " is not usable, using " +
                          NumberText(fallback));
    return fallback;
}
}  // namespace

float PositiveOr(float value, float fallback, const Component& owner, std::string_view field,
                 WarnOnce& warn) {
    // NaN fails the first comparison and positive infinity the second, so both end in the
    // fallback.
    if (value > 0.0f && std::isfinite(value)) return value;
    return Fallback(value, fallback, owner, field, warn);
}

float NotNegativeOr(float value, float fallback, const Component& owner, std::string_view field,
                    WarnOnce& warn) {
    if (value >= 0.0f && std::isfinite(value)) return value;
    return Fallback(value, fallback, owner, field, warn);
}

}  // namespace eng
