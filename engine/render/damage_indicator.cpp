/*
 * Decides from the main camera whether a damage source is on screen, and at which angle it lies
 * when an indicator has to point to it.
 */
#include "engine/render/damage_indicator.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace eng {

bool DamageIndicator::IsInView(const World& world, const SceneObject& source) const {
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) return false;
    const Vec3 p = camera->WorldToScreenPoint(source.transform().position(), screenSize);
    // The z test is needed because a point behind the camera can still project inside the screen's
    // bounds.
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= screenSize.x && p.y <= screenSize.y;
}

void DamageIndicator::Install(World& world) {
    world.SetService<DamageIndicator>(this);
}

void RecordingDamageIndicator::CreateIndicator(const World&, SceneObject& source) {
    created.emplace_back(&source);
}

float BearingFromCamera(const World& world, Vec3 sourcePosition) {
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) return 0.0f;
    const Transform& view = camera->transform();
    const Vec3 local = view.InverseTransformDirection(sourcePosition - view.position());
    // A source straight above or below has no horizontal direction, so it reads as ahead.
    if (std::abs(local.x) < 1e-6f && std::abs(local.z) < 1e-6f) return 0.0f;
    // With x as the first argument, ahead is 0, right is 90 and left is -90.
    return glm::degrees(std::atan2(local.x, local.z));
}

}  // namespace eng
