#include "engine/render/camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/field_types.h"
#include "engine/core/problems.h"
#include "engine/core/world.h"

namespace eng {

std::span<const std::string_view> EnumNames(ClearFlags) {
    static constexpr std::array<std::string_view, 4> kNames{"Skybox", "SolidColor", "DepthOnly", "Nothing"};
    return kNames;
}

// Game code asks for the main camera several times a frame: the world's list of cameras costs
// what the cameras are, not the thousands of objects of a busy scene.
Camera* Camera::Main(const World& world) {
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->object().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllByDepth(const World& world) {
    std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

bool Camera::SeesLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // count as unseen.
    if (layer < 0 || layer > 31) return false;
    // Mask 5 (binary 101) sees layers 0 and 2 but not 1.
    return (static_cast<std::uint32_t>(cullingMask) >> layer & 1u) != 0;
}

float Camera::SafeFieldOfView() const {
    // The finite test comes first because clamp would let a NaN through; 200 becomes 179, NaN
    // becomes 60.
    return std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
}
float Camera::SafeNear() const {
    return nearClip > 0.0f && std::isfinite(nearClip) ? nearClip : 0.01f;
}
float Camera::SafeFar() const {
    const float n = SafeNear();
    // A far plane at or before the near one is replaced: near 0.3 with far 0.2 gives 1000.3.
    return farClip > n && std::isfinite(farClip) ? farClip : n + 1000.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(Vec2 screenSize) const {
    // A zero-sized screen gets a square aspect instead of a division by zero.
    const float aspect = screenSize.x > 0.0f && screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(SafeFieldOfView()), aspect, SafeNear(), SafeFar());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(screenSize) * view;
    // On the camera's own plane there is no projection; keep the division finite.
    const float w = std::fabs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    const Vec2 ndc = Vec2(clip) / w;
    // Maps -1..1 to 0..size, so 0.5 on a 1920 wide screen is pixel 1440. The z comes from view
    // space and is negative behind the camera.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z};
}

CameraRay Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    const Vec2 size = glm::max(screenSize, Vec2(1.0f));
    const Vec2 ndc = screenPoint / size * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(screenSize) * ViewMatrix());
    // Depth -1 is the near plane and 1 the far one, matching the NO projection above; dividing by
    // w then undoes the perspective.
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const Vec3 from = Vec3(nearPoint) / nearPoint.w;
    const Vec3 to = Vec3(farPoint) / farPoint.w;
    return CameraRay{from, glm::normalize(to - from)};
}

void Camera::Fields(FieldList& f) {
    f("fieldOfView", fieldOfView).Min(0, exclusive).Max(180, exclusive).Unit("degrees");
    f("nearClip", nearClip).Min(0, exclusive).Unit("m");
    f("farClip", farClip).Unit("m");
    f("depth", depth);
    f("cullingMask", cullingMask);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
}

void Camera::Validate(std::vector<std::string>& problems) const {
    // Written as a negation so that a NaN in either value is reported too.
    if (!(farClip > nearClip))
        problems.push_back("farClip: expected > nearClip (" + NumberText(nearClip) + "), found " +
                           NumberText(farClip));
}

}  // namespace eng
