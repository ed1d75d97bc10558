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
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // full cone; spot
    float flash = 0.0f;       // s of scaled time a point light fades out over once enabled; 0: steady

    // Colour times intensity at that scaled game time, with a flash's fade applied.
    Vec3 Radiance(double now) const;

    void Awake() override { ReportProblems(); }
    void OnEnable() override;
    void Fields(FieldList& f) override;

  private:
    double enabledAt_ = 0;
};

}  // namespace eng
