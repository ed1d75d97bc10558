#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_list.h"
#include "engine/math/types.h"

namespace eng {

// A named float a material exposes to content and code ("_Progress").
struct MaterialFloat {
    std::string name;
    float value = 0.0f;

    void Fields(FieldList& f);
};

// A paint laid over a renderer's own colour. With no name the renderer shows its colour alone.
// The paint covers the object from its bottom up to the fraction "_Progress" of its height
// (absent: all of it), so raising the value draws the paint in as it rises.
struct Material {
    static constexpr std::string_view kProgress = "_Progress";

    std::string name;  // empty: no paint
    Color color{1.0f};
    std::vector<MaterialFloat> floats;

    bool painted() const { return !name.empty(); }
    float GetFloat(std::string_view parameter, float absent = 0.0f) const;
    void SetFloat(std::string_view parameter, float value);
    // The painted fraction of the height, 0..1 (a NaN reads as bare).
    float coverage() const;

    void Fields(FieldList& f);
};

}  // namespace eng
