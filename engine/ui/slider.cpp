/*
 * Holds a number within a range and reports changes to it. Pointer presses and drags become a
 * fraction of the width, then a value passed to SetValue, and every stored or read value goes
 * through Constrain.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/field_types.h"
#include "engine/core/problems.h"
#include "engine/math/numbers.h"
#include "engine/math/rounding.h"

namespace eng {

float Slider::Constrain(float v) const {
    // NaN must go first, since comparisons in a clamp cannot place it.
    if (std::isnan(v)) v = minValue;
    v = Clamp(v, minValue, maxValue);
    return wholeNumbers ? static_cast<float>(RoundToInt(v)) : v;
}

float Slider::value() const {
    return Constrain(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
}

void Slider::SetValue(float v) {
    // Compares with the constrained value: with a range of 0..1 and 5 stored, setting 1 fires
    // nothing.
    const float before = value();
    value_ = Constrain(v);
    if (value_ == before) return;
    InvokeAll(onValueChangedCalls, *this, "onValueChanged", value_);
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    return span == 0.0f ? 0.0f : (value() - minValue) / span;
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    const Rect r = ScreenRect();
    // The negated test turns away a NaN width as well as zero.
    if (!(r.size.x > 0.0f)) return;
    // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25, or 2.5 on a 0..10
    // range.
    SetValue(Lerp(minValue, maxValue, (screenPoint.x - r.min.x) / r.size.x));
}

// Content may hold a value outside the range; the slider starts from the nearest one it allows.
void Slider::Awake() {
    UiWidget::Awake();
    value_ = Constrain(value_);
}

void Slider::Fields(FieldList& f) {
    f("interactable", interactable);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("value", value_);
    f("onValueChanged", onValueChangedCalls);
}

void Slider::Validate(std::vector<std::string>& problems) const {
    if (maxValue < minValue)
        problems.push_back("maxValue: expected >= minValue (" + NumberText(minValue) + "), found " +
                           NumberText(maxValue));
    ValidateAll(onValueChangedCalls, "onValueChanged", problems);
}

}  // namespace eng
