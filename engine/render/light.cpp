#include "engine/render/light.h"

#include <array>

#include "engine/core/field_types.h"

namespace eng {

std::span<const std::string_view> EnumNames(LightType) {
    static constexpr std::array<std::string_view, 3> kNames{"Directional", "Point", "Spot"};
    return kNames;
}

void Light::Fields(FieldList& f) {
    f("lightType", lightType);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("spotAngle", spotAngle);
}

void Light::Validate(std::vector<std::string>& problems) const {
    if (!(intensity >= 0.0f))
        problems.push_back("intensity: expected 0 or more, found " + std::to_string(intensity));
    if (!(range > 0.0f)) problems.push_back("range: expected above 0, found " + std::to_string(range));
    if (!(spotAngle > 0.0f && spotAngle < 180.0f))
        problems.push_back("spotAngle: expected above 0 and below 180 degrees, found " +
                           std::to_string(spotAngle));
}

}  // namespace eng
