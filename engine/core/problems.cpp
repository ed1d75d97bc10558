/*
 * Formats numbers, vectors and component problems as message text, and logs warnings without
 * repeating them. The number and vector functions share one formatter, while the WarnOnce calls
 * share the set of keys already said.
 */
#include "engine/core/problems.h"

#include <charconv>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {
template <class T>
std::string Shortest(T value) {
    char text[40];
    // Without a precision, to_chars writes the fewest digits that read back as the same value. It
    // adds no terminator, so the returned end marks the length.
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

template <int N>
std::string Vector(const float* v) {
    std::string s = "(";
    for (int i = 0; i < N; ++i) s.append(i == 0 ? "" : ", ").append(Shortest(v[i]));
    return s + ")";
}
}  // namespace

// Stays in float: widened to double, 0.1f would print as 0.10000000149011612.
std::string NumberText(float value) {
    return Shortest(value);
}
std::string NumberText(double value) {
    return Shortest(value);
}
std::string VectorText(Vec2 value) {
    return Vector<2>(&value[0]);
}
std::string VectorText(Vec3 value) {
    return Vector<3>(&value[0]);
}
std::string VectorText(Vec4 value) {
    return Vector<4>(&value[0]);
}

bool Finite(Vec3 value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool Finite(const Quat& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) &&
           std::isfinite(value.w);
}

void WarnOnce::operator()(std::string_view key, std::string_view line) {
    if (said_.emplace(key).second) LogWarning(line);
}

std::string ProblemLine(const Component& owner, std::string_view what) {
    return std::string(owner.TypeName()) + " on '" + owner.object().Path() + "': " + std::string(what);
}

void WarnOnce::operator()(const Component& owner, std::string_view what) {
    // The key is the problem text without the owner, so a second object with the same problem
    // stays silent.
    if (said_.emplace(what).second) LogWarning(ProblemLine(owner, what));
}

void WarnOnce::First(const Component& owner, std::string_view what) {
    // Any earlier warning from this WarnOnce, whatever its key, suppresses this one.
    if (said_.empty()) operator()(owner, what);
}

}  // namespace eng
