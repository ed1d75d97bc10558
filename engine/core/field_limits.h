#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct FieldRef;
class Component;
class FieldList;

// Which side of a bound the value may sit on: Min(0, exclusive) means "above 0".
struct Exclusive {};
inline constexpr Exclusive exclusive{};

// What a field accepts beyond its type, declared beside it in Fields():
//   f("radius", radius).Min(0, exclusive).Unit("m");
// Numbers (and each axis of a vector, each element of an array) keep to min/max; floats are finite
// unless declared otherwise; a required reference must point somewhere; a string with choices is
// one of them (or empty, unless also required).
struct FieldLimits {
    static constexpr std::size_t kMaxChoices = 8;

    double min = 0.0;
    double max = 0.0;
    bool hasMin = false;
    bool hasMax = false;
    bool minExclusive = false;
    bool maxExclusive = false;
    bool finite = true;
    bool required = false;
    std::uint8_t choiceCount = 0;
    std::string_view unit;
    std::array<std::string_view, kMaxChoices> choices{};

    bool Any() const { return hasMin || hasMax || required || choiceCount > 0; }
    bool HasChoice(std::string_view s) const;
    // "> 0", "0 to 1", "plane or cube": what the field accepts, after "expected ". The unit is
    // left to the dump, so problem lines read the same whatever the unit.
    std::string Expected() const;
};

// The problem with one value against its limits, "expected > 0, found -1", or "" when it fits.
// Arrays and records are not looked into here.
std::string LimitProblem(FieldRef field, const FieldLimits& limits);

// Brings a value that breaks its limits back inside them: a number beyond an inclusive bound is
// clamped to it; any other misfit takes `before` (the value it had before it was read) when that
// fits, else the nearest value that does. Returns the value's text after the fix, for the log.
std::string FitLimits(FieldRef field, const FieldLimits& limits, FieldRef before);

// Every field of the component (records and arrays included) checked against its declared
// limits, as "path: expected ..., found ..." lines in the form Validate() uses.
void CheckFieldLimits(Component& component, std::vector<std::string>& problems);
// The same for whatever `declare` declares: a record's Fields() outside any component.
void CheckFieldLimits(const std::function<void(FieldList&)>& declare, std::vector<std::string>& problems);
// The limits, then what the component's own Validate() finds across its fields: all the content
// checker says about one component.
void CheckComponent(Component& component, std::vector<std::string>& problems);

}  // namespace eng
