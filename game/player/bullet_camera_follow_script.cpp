/*
 * Eases a camera toward a point behind and above its target, following the target's yaw. SetTarget
 * does the handover: it stops the animations on this object, stores the target and detaches the
 * camera. Without a target Update returns at once. Yaw and height are eased, while the horizontal
 * offset is set outright from the eased yaw.
 */
#include "game/player/bullet_camera_follow_script.h"

#include "engine/animation/animation_system.h"
#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "engine/math/rotation.h"

namespace game {

void BulletCameraFollowScript::Fields(eng::FieldList& f) {
    f("target", target);
    f("distance", distance).Min(0).Unit("m");
    f("height", height).Unit("m");
    f("heightDamping", heightDamping).Min(0).Unit("1/s");
    f("rotationDamping", rotationDamping).Min(0).Unit("1/s");
}

void BulletCameraFollowScript::SetTarget(eng::Transform& tar) {
    for (auto* animation : object().GetComponents<eng::AnimatedComponent>()) animation->SetEnabled(false);
    target = &tar;
    SetEnabled(true);
    transform().SetParent(nullptr);
}

void BulletCameraFollowScript::Update() {
    if (!target) return;
    const float dt = world().clock().deltaTime();
    const eng::Transform& followed = *target;
    const eng::Vec3 targetPosition = followed.position();
    const float wantedYaw = followed.eulerAngles().y;
    const float wantedHeight = targetPosition.y + height;
    // At the default 3 per second and a 0.02 s frame, the step is 6% of the remaining angle.
    const float yaw = eng::LerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float currentHeight = eng::Lerp(transform().position().y, wantedHeight, heightDamping * dt);
    // At yaw 0 forward is +z, so the default distance puts the camera 15 m toward -z.
    eng::Vec3 position =
        targetPosition - (eng::Euler(eng::Vec3(0.0f, yaw, 0.0f)) * eng::Vec3(0, 0, 1)) * distance;
    position.y = currentHeight;
    transform().SetPosition(position);
    transform().LookAt(targetPosition);
}

}  // namespace game
