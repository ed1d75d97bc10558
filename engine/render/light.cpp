#include "engine/render/light.h"

#include <algorithm>
#include <array>

#include "engine/core/clock.h"
#include "engine/core/field_types.h"
#include "engine/core/world.h"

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
    f("flash", flash).Min(0).Unit("s");
}

void Light::OnEnable() {
    enabledAt_ = world().clock().time();
}

Vec3 Light::Radiance(double now) const {
    float strength = std::max(intensity, 0.0f);
    if (flash > 0.0f) strength *= static_cast<float>(std::clamp(1.0 - (now - enabledAt_) / flash, 0.0, 1.0));
    return Vec3(color) * strength;
}

}  // namespace eng
