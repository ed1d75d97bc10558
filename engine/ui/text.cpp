/*
 * Binds a label's settings to their content names, with 1 declared as the smallest font size, and
 * supplies the alignment names.
 */
#include "engine/ui/text.h"

#include <array>

#include "engine/core/field_types.h"

namespace eng {

std::span<const std::string_view> EnumNames(TextAlignment) {
    // Rows run top to bottom, each left to right, matching the enumerators: index 4 is
    // MiddleCenter.
    static constexpr std::array<std::string_view, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
    return kNames;
}

void Text::Fields(FieldList& f) {
    f("text", text);
    f("color", color);
    f("fontSize", fontSize).Min(1);
    f("alignment", alignment);
    f("raycastTarget", raycastTarget);
}

}  // namespace eng
