#include "engine/physics/checks.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

void WarnOnce(const Component& owner, bool& warned, std::string_view what) {
    if (warned) return;
    warned = true;
    LogWarning(std::string(owner.TypeName()) + " on '" + owner.object().Path() + "': " + std::string(what));
}

namespace {
float Fallback(float value, float fallback, const Component& owner, std::string_view field, bool& warned) {
    WarnOnce(owner, warned,
             std::string(field) + " " + NumberText(value) + " is not usable, using " + NumberText(fallback));
    return fallback;
}
}  // namespace

float PositiveOr(float value, float fallback, const Component& owner, std::string_view field, bool& warned) {
    if (value > 0.0f && std::isfinite(value)) return value;
    return Fallback(value, fallback, owner, field, warned);
}

float NotNegativeOr(float value, float fallback, const Component& owner, std::string_view field,
                    bool& warned) {
    if (value >= 0.0f && std::isfinite(value)) return value;
    return Fallback(value, fallback, owner, field, warned);
}

}  // namespace eng
