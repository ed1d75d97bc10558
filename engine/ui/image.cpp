/*
 * Keeps the fill fraction within 0..1 on both paths: the setter clamps what code passes, and the
 * getter clamps again because Fields binds the raw member. NaN counts as empty.
 */
#include "engine/ui/image.h"

#include <array>
#include <cmath>

#include "engine/core/field_types.h"
#include "engine/math/numbers.h"

namespace eng {

std::span<const std::string_view> EnumNames(FillMethod) {
    // Names follow the enumerators' order, so index 2 is Vertical.
    static constexpr std::array<std::string_view, 4> kNames{"None", "Horizontal", "Vertical", "Radial360"};
    return kNames;
}

// Content can hold any number here; reads see it clamped.
float Image::fillAmount() const {
    return std::isnan(fillAmount_) ? 0.0f : Clamp01(fillAmount_);
}

void Image::SetFillAmount(float value) {
    fillAmount_ = std::isnan(value) ? 0.0f : Clamp01(value);
}

void Image::Fields(FieldList& f) {
    f("sprite", sprite);
    f("color", color);
    f("fillAmount", fillAmount_).Range(0, 1);
    f("fillMethod", fillMethod);
    f("raycastTarget", raycastTarget);
}

}  // namespace eng
