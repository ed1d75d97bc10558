#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
std::span<const std::string_view> EnumNames(ClearFlags);

// A ray from a camera into the world; direction is unit length.
struct CameraRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view into the scene: a perspective looking down the object's +Z, left-handed like the world.
// Screen positions are pixels with the origin at the bottom-left corner and y up; the screen size
// is the caller's (the window's, or a render target's).
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical
    float nearClip = 0.3f;
    float farClip = 1000.0f;  // beyond nearClip
    float depth = 0.0f;       // cameras draw in increasing depth; the higher one lands on top
    int cullingMask = -1;     // bit per layer 0..31; -1 sees every layer
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // The first enabled camera on an active object tagged "MainCamera", in hierarchy order; null
    // when there is none.
    static Camera* Main(const World& world);
    // Every enabled camera on an active object, in drawing order (increasing depth; equal depths
    // in hierarchy order).
    static std::vector<Camera*> AllByDepth(const World& world);

    bool SeesLayer(int layer) const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(Vec2 screenSize) const;
    // x, y in screen pixels; z the distance in front of the camera along its forward axis.
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    // From the near plane through the screen point.
    CameraRay ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;

    void Awake() override { ReportProblems(); }
    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

  private:
    // Clip values the projection can use, whatever content holds.
    float SafeFieldOfView() const;
    float SafeNear() const;
    float SafeFar() const;
};

}  // namespace eng
