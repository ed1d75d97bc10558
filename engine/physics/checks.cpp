#include "engine/physics/checks.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

std::string FormatNumber(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

std::string FormatVector(Vec3 value) {
    return "(" + FormatNumber(value.x) + ", " + FormatNumber(value.y) + ", " + FormatNumber(value.z) + ")";
}

bool Finite(Vec3 value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool Finite(const Quat& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) &&
           std::isfinite(value.w);
}

void ExpectPositive(std::vector<std::string>& problems, std::string_view field, float value) {
    if (!(value > 0.0f) || !std::isfinite(value))
        problems.push_back(std::string(field) + ": expected > 0, found " + FormatNumber(value));
}

void ExpectNotNegative(std::vector<std::string>& problems, std::string_view field, float value) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        problems.push_back(std::string(field) + ": expected >= 0, found " + FormatNumber(value));
}

void ExpectFinite(std::vector<std::string>& problems, std::string_view field, Vec3 value) {
    if (!Finite(value))
        problems.push_back(std::string(field) + ": expected finite numbers, found " + FormatVector(value));
}

void WarnOnce(const Component& owner, bool& warned, std::string_view what) {
    if (warned) return;
    warned = true;
    LogWarning(std::string(owner.TypeName()) + " on '" + owner.object().Path() + "': " + std::string(what));
}

namespace {
float Fallback(float value, float fallback, const Component& owner, std::string_view field, bool& warned) {
    WarnOnce(
        owner, warned,
        std::string(field) + " " + FormatNumber(value) + " is not usable, using " + FormatNumber(fallback));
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
