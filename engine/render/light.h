#pragma once

#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

enum class LightType { Directional, Point, Spot };
std::span<const std::string_view> EnumNames(LightType);

// A light source. Directional lights shine along the object's +Z from infinitely far; point and
// spot lights fade out at their range, and a spot's cone opens along +Z.
class Light : public Component {
  public:
    LightType lightType = LightType::Directional;  // "type" names the component in content
    Color color{1.0f};
    float intensity = 1.0f;   // >= 0
    float range = 10.0f;      // m, > 0; point and spot
    float spotAngle = 30.0f;  // degrees, full cone, above 0 and below 180; spot

    void Awake() override { ReportProblems(); }
    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace eng
