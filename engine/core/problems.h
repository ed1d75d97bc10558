#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/math/types.h"

namespace eng {

class Component;

// One way of writing the values in problem lines ("field: expected ..., found ..."), so the
// content checker, the loader's fallbacks and the components' own warnings read alike.

// The shortest text that reads back as the same float: "-1", "0.25", "1e+30", "nan", "inf".
std::string NumberText(float value);
std::string NumberText(double value);
template <std::integral T>
std::string NumberText(T value) {
    return std::to_string(value);
}
std::string VectorText(Vec2 value);  // "(1, -2)"
std::string VectorText(Vec3 value);  // "(1, -2, 1)"
std::string VectorText(Vec4 value);

bool Finite(Vec3 value);
bool Finite(const Quat& value);

// "<Type> on '<path>': <what>", the form of a component's own warnings.
std::string ProblemLine(const Component& owner, std::string_view what);

// One log line per key, however often the fault repeats: a bad value read every step costs one
// line, not one per step.
class WarnOnce {
  public:
    void operator()(std::string_view key, std::string_view line);
    // ProblemLine(owner, what), once per text.
    void operator()(const Component& owner, std::string_view what);
    // ProblemLine(owner, what) the first time anything is said: one line per component however
    // many of its values are bad.
    void First(const Component& owner, std::string_view what);
    void Reset() { said_.clear(); }

  private:
    std::unordered_set<std::string> said_;
};

}  // namespace eng
