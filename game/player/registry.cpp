#include "engine/core/component_registry.h"
#include "game/player/bullet_camera_follow_script.h"
#include "game/player/generic_shooter.h"
#include "game/player/raycastfire.h"
#include "game/player/slowmobullet.h"

namespace game {

void RegisterPlayerComponents(eng::ComponentRegistry& registry) {
    registry.Add<genericShooter>("genericShooter");
    registry.Add<raycastfire>("raycastfire");
    registry.Add<slowmobullet>("slowmobullet");
    registry.Add<BulletCameraFollowScript>("BulletCameraFollowScript");
}

}  // namespace game
