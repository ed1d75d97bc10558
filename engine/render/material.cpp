/*
 * Keeps a material's named floats in a short list searched from the front, and derives the painted
 * share of the height from one of them.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_types.h"

namespace eng {

void MaterialFloat::Fields(FieldList& f) {
    f("name", name);
    f("value", value);
}

void Material::Fields(FieldList& f) {
    f("name", name);
    f("color", color);
    f("floats", floats);
}

float Material::GetFloat(std::string_view parameter, float absent) const {
    for (const MaterialFloat& p : floats)
        if (p.name == parameter) return p.value;
    return absent;
}

void Material::SetFloat(std::string_view parameter, float value) {
    for (MaterialFloat& p : floats)
        if (p.name == parameter) {
            p.value = value;
            return;
        }
    // Reached when no entry has the name, so SetFloat adds no duplicates.
    floats.push_back({std::string(parameter), value});
}

float Material::coverage() const {
    const float progress = GetFloat(kProgress, 1.0f);
    // NaN is caught first because clamp would return it unchanged; 1.4 becomes 1.
    return std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
}

}  // namespace eng
