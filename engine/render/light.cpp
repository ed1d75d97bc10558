/*
 * Lists a light's fields with their limits and gives the light types their text names.
 */
#include "engine/render/light.h"

#include <array>

#include "engine/core/field_types.h"

namespace eng {

std::span<const std::string_view> EnumNames(LightType) {
    // Names stand in the enumerators' order; a new type needs its name at the same position.
    static constexpr std::array<std::string_view, 3> kNames{"Directional", "Point", "Spot"};
    return kNames;
}

void Light::Fields(FieldList& f) {
    f("lightType", lightType);
    f("color", color);
    f("intensity", intensity).Min(0);
    f("range", range).Min(0, exclusive).Unit("m");
    f("spotAngle", spotAngle).Min(0, exclusive).Max(180, exclusive).Unit("degrees");
}

}  // namespace eng
