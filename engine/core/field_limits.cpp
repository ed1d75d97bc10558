/*
 * Tests declared fields against their limits, words the faults and pulls values back into range.
 * Numbers and vectors are handled axis by axis as doubles, while strings and references have their
 * own branches. LimitProblem judges a single value, and FitLimits repairs one with the help of an
 * earlier value. LimitChecker carries the same judgement through nested records and arrays,
 * building the path that names each fault. An empty string from LimitProblem means the value is
 * acceptable.
 */
#include "engine/core/field_limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_list.h"
#include "engine/core/problems.h"

namespace eng {

bool FieldLimits::HasChoice(std::string_view s) const {
    // Only the first choiceCount entries are in use, so the search must stop there and not at the
    // end of the storage.
    return std::find(choices.begin(), choices.begin() + choiceCount, s) != choices.begin() + choiceCount;
}

namespace {

std::string Choices(const FieldLimits& l) {
    std::string s;
    for (std::size_t i = 0; i < l.choiceCount; ++i) {
        // The last separator differs, so three choices read "a, b or c".
        if (i > 0) s += i + 1 == l.choiceCount ? " or " : ", ";
        s += l.choices[i];
    }
    return s;
}

// Needs at least one bound: with neither set it would print the maximum. Expected() checks this
// first. An exclusive minimum of 0 with an inclusive maximum of 1 gives "> 0 and <= 1".
std::string Range(const FieldLimits& l) {
    const std::string lo = NumberText(l.min), hi = NumberText(l.max);
    std::string s;
    if (l.hasMin && l.hasMax) {
        if (!l.minExclusive && !l.maxExclusive)
            s = lo + " to " + hi;
        else
            s = (l.minExclusive ? "> " : ">= ") + lo + " and " + (l.maxExclusive ? "< " : "<= ") + hi;
    } else if (l.hasMin) {
        s = (l.minExclusive ? "> " : ">= ") + lo;
    } else {
        s = (l.maxExclusive ? "< " : "<= ") + hi;
    }
    return s;
}

bool Fits(double v, const FieldLimits& l, bool isFloat) {
    // Without the finite flag an infinity can pass, provided no bound excludes it.
    if (isFloat && l.finite && !std::isfinite(v)) return false;
    // Written so that NaN fails every bound.
    if (l.hasMin && !(l.minExclusive ? v > l.min : v >= l.min)) return false;
    if (l.hasMax && !(l.maxExclusive ? v < l.max : v <= l.max)) return false;
    return true;
}

// The nearest value inside the limits, for a value that is outside them; `before` wins when it fits
// and the bound can't simply be taken (exclusive bounds, values that are not numbers).
double Fit(double v, double before, const FieldLimits& l, bool isFloat) {
    if (Fits(v, l, isFloat)) return v;
    // NaN counts as below when there is a minimum, so with an inclusive minimum it becomes that
    // minimum.
    const bool below = l.hasMin && (std::isnan(v) || v < l.min || (l.minExclusive && v <= l.min));
    const bool above = !below && l.hasMax && (v > l.max || (l.maxExclusive && v >= l.max));
    // An inclusive bound is taken directly, without looking at the earlier value: -3 against a
    // minimum of 0 becomes 0 even if the field held 5 before.
    if (below && !l.minExclusive) return l.min;
    if (above && !l.maxExclusive) return l.max;
    if (Fits(before, l, isFloat)) return before;
    // The step is made in float because the field stores a float; a double's smallest step would
    // round back onto the excluded bound. Integers move by one, so an exclusive minimum of 0 gives
    // 1.
    if (below) return isFloat ? std::nextafter(static_cast<float>(l.min), INFINITY) : l.min + 1.0;
    if (above) return isFloat ? std::nextafter(static_cast<float>(l.max), -INFINITY) : l.max - 1.0;
    // Reached when the value crossed neither bound and the earlier one does not fit either, such
    // as NaN with no bounds at all, which becomes 0.
    return l.hasMin ? l.min : (l.hasMax ? l.max : 0.0);
}

// Zero for other kinds makes the axis loops in LimitProblem and FitLimits skip them.
int Axes(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
        case FieldKind::Float:
            return 1;
        case FieldKind::Vec2:
            return 2;
        case FieldKind::Vec3:
            return 3;
        case FieldKind::Vec4:
            return 4;
        default:
            return 0;
    }
}

double Axis(FieldRef f, int i) {
    // An int must be read through its own type. The vector kinds are read as consecutive floats,
    // so i must stay below Axes() for the kind.
    if (f.type->kind == FieldKind::Int) return *static_cast<const int*>(f.ptr);
    return static_cast<const float*>(f.ptr)[i];
}

void SetAxis(FieldRef f, int i, double v) {
    // The cast to int drops any fraction and needs a value within int's range.
    if (f.type->kind == FieldKind::Int)
        *static_cast<int*>(f.ptr) = static_cast<int>(v);
    else
        static_cast<float*>(f.ptr)[i] = static_cast<float>(v);
}

std::string ValueText(FieldRef f) {
    switch (f.type->kind) {
        case FieldKind::Int:
            return NumberText(*static_cast<const int*>(f.ptr));
        case FieldKind::Float:
            return NumberText(*static_cast<const float*>(f.ptr));
        case FieldKind::Vec2:
            return VectorText(*static_cast<const Vec2*>(f.ptr));
        case FieldKind::Vec3:
            return VectorText(*static_cast<const Vec3*>(f.ptr));
        case FieldKind::Vec4:
            return VectorText(*static_cast<const Vec4*>(f.ptr));
        case FieldKind::String:
            // The quotes keep blanks and odd spacing visible in the message.
            return "'" + *static_cast<const std::string*>(f.ptr) + "'";
        default:
            return {};
    }
}

std::string WithArticle(std::string_view noun) {
    const bool vowel =
        !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

std::string RequiredTarget(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
            return "an object";
        case FieldKind::TransformRef:
            return "a transform";
        case FieldKind::ComponentRef:
            return WithArticle(type.componentType());
        default:
            // Strings land here, as callers pass just references and strings.
            return "a non-empty string";
    }
}

// An int range of a few values reads better as the values: "0, 1 or 2".
bool FewChoices(const FieldLimits& l) {
    // A span of 1 to 3 means two to four whole values: 0 to 3 is listed one by one, while 0 to 4
    // stays a range.
    return l.hasMin && l.hasMax && !l.minExclusive && !l.maxExclusive && l.max - l.min >= 1 &&
           l.max - l.min <= 3;
}

std::string IntChoices(const FieldLimits& l) {
    std::string s;
    for (double v = l.min; v <= l.max; ++v) {
        // Exact comparison works because counting up by one from a whole minimum lands exactly on
        // a whole maximum.
        if (v > l.min) s += v == l.max ? " or " : ", ";
        s += NumberText(v);
    }
    return s;
}

bool IsRef(FieldKind kind) {
    return kind == FieldKind::ObjectRef || kind == FieldKind::TransformRef || kind == FieldKind::ComponentRef;
}

}  // namespace

std::string FieldLimits::Expected() const {
    // Choices take precedence over bounds; with neither, finiteness is the one thing left to ask
    // for.
    if (choiceCount > 0) return Choices(*this);
    if (hasMin || hasMax) return Range(*this);
    return "a finite number";
}

std::string LimitProblem(FieldRef field, const FieldLimits& limits) {
    const FieldType& type = *field.type;
    if (IsRef(type.kind)) {
        // References are checked for presence alone, so an optional one passes whether or not it
        // has a target.
        if (limits.required && type.getObject(field.ptr) == nullptr)
            return "expected " + RequiredTarget(type) + ", found none";
        return {};
    }
    if (type.kind == FieldKind::String) {
        const auto& s = *static_cast<const std::string*>(field.ptr);
        // An optional string may be left empty even when it has a list of choices that lacks the
        // empty string.
        if (s.empty() && !limits.required) return {};
        // A required empty string with choices goes on to the next test, whose message lists what
        // may be written.
        if (s.empty() && limits.choiceCount == 0) return "expected " + RequiredTarget(type) + ", found none";
        if (limits.choiceCount > 0 && !limits.HasChoice(s))
            return "expected " + limits.Expected() + ", found " + ValueText(field);
        return {};
    }
    const int axes = Axes(type.kind);
    const bool isFloat = type.kind != FieldKind::Int;
    for (int i = 0; i < axes; ++i) {
        // The first axis that fails ends the check, so a vector gives one problem however many
        // axes are wrong. The message shows the full vector.
        if (Fits(Axis(field, i), limits, isFloat)) continue;
        if (!isFloat && FewChoices(limits))
            return "expected " + IntChoices(limits) + ", found " + ValueText(field);
        std::string expected = limits.hasMin || limits.hasMax
                                   ? limits.Expected()
                                   : (axes > 1 ? "finite numbers" : "a finite number");
        // A Vec3 limited to 0 to 1 reads "expected 0 to 1 on each axis", followed by the value
        // found.
        if (axes > 1 && (limits.hasMin || limits.hasMax)) expected += " on each axis";
        return "expected " + expected + ", found " + ValueText(field);
    }
    return {};
}

// Changes the field in place and returns its new text. The field and before must be of the same
// kind, since before is read through the field's type. References are left alone and give an empty
// text.
std::string FitLimits(FieldRef field, const FieldLimits& limits, FieldRef before) {
    const FieldType& type = *field.type;
    if (type.kind == FieldKind::String) {
        auto& s = *static_cast<std::string*>(field.ptr);
        const auto& old = *static_cast<const std::string*>(before.ptr);
        // The current string is not tested here, so call this for strings only after LimitProblem
        // has objected. The earlier string is preferred, then the first choice; with neither, the
        // string stays as it is.
        if (LimitProblem(before, limits).empty())
            s = old;
        else if (limits.choiceCount > 0)
            s = std::string(limits.choices[0]);
        return ValueText(field);
    }
    const bool isFloat = type.kind != FieldKind::Int;
    for (int i = 0, n = Axes(type.kind); i < n; ++i)
        SetAxis(field, i, Fit(Axis(field, i), Axis(before, i), limits, isFloat));
    return ValueText(field);
}

namespace {

// Walks every declared field, looking into records and arrays, with the running path.
class LimitChecker : public FieldList {
  public:
    explicit LimitChecker(std::vector<std::string>& problems) : problems_(problems) {}

  protected:
    void OnDeclared(std::string_view name, FieldRef field, const FieldLimits& limits) override {
        // The old length is restored after the visit, so siblings start from the same prefix. A
        // field speed in the third record of items is reported as "items[2].speed".
        const std::size_t size = path_.size();
        if (!path_.empty()) path_ += '.';
        path_ += name;
        Check(field, limits);
        path_.resize(size);
    }

  private:
    void Check(FieldRef field, const FieldLimits& limits) {
        const FieldType& type = *field.type;
        if (type.kind == FieldKind::Record) {
            // The record calls back into OnDeclared for its members, which bring their own limits;
            // those of the record itself are not used.
            type.visitRecord(field.ptr, *this);
        } else if (type.kind == FieldKind::Array) {
            for (std::size_t i = 0, n = type.size(field.ptr); i < n; ++i) {
                const std::size_t size = path_.size();
                path_.append("[").append(std::to_string(i)).append("]");
                // Limits declared on an array apply to its elements, not to its length, and pass
                // down unchanged through nested arrays.
                Check(FieldRef{type.at(field.ptr, i), type.element}, limits);
                path_.resize(size);
            }
        } else if (std::string problem = LimitProblem(field, limits); !problem.empty()) {
            problems_.push_back(path_ + ": " + problem);
        }
    }

    std::vector<std::string>& problems_;
    std::string path_;
};

}  // namespace

// Taking a callable lets anything that can declare fields be checked, not just components.
// Problems are appended, and existing entries stay.
void CheckFieldLimits(const std::function<void(FieldList&)>& declare, std::vector<std::string>& problems) {
    LimitChecker checker(problems);
    declare(checker);
}

void CheckFieldLimits(Component& component, std::vector<std::string>& problems) {
    CheckFieldLimits([&](FieldList& f) { component.Fields(f); }, problems);
}

// Runs both checks regardless of whether limits were reported before, unlike
// Component::ReportProblems.
void CheckComponent(Component& component, std::vector<std::string>& problems) {
    CheckFieldLimits(component, problems);
    component.Validate(problems);
}

}  // namespace eng
