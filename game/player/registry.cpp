#include "game/registry.h"
#include "engine/core/component_registry.h"
#include "game/player/ammo_counter_text.h"
#include "game/player/bullet_camera_follow_script.h"
#include "game/player/camerarotate.h"
#include "game/player/continuous_rotation.h"
#include "game/player/generic_shooter.h"
#include "game/player/gun_stopper_script.h"
#include "game/player/gunsway.h"
#include "game/player/health_up_script.h"
#include "game/player/ladder_volume.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/pushbodies.h"
#include "game/player/rage_mode_script.h"
#include "game/player/raycastfire.h"
#include "game/player/shell.h"
#include "game/player/slowmobullet.h"
#include "game/player/wait_and_destroy.h"
#include "game/player/weapon_sway.h"
#include "game/player/weaponselector.h"

namespace game {

void RegisterPlayerComponents(eng::ComponentRegistry& registry) {
    registry.Add<genericShooter>("genericShooter");
    registry.Add<AmmoCounterText>("AmmoCounterText");
    registry.Add<raycastfire>("raycastfire");
    registry.Add<slowmobullet>("slowmobullet");
    registry.Add<BulletCameraFollowScript>("BulletCameraFollowScript");
    registry.Add<playercontroller>("playercontroller");
    registry.Add<playerrotate>("playerrotate");
    registry.Add<camerarotate>("camerarotate");
    registry.Add<WeaponSway>("WeaponSway");
    registry.Add<gunsway>("gunsway");
    registry.Add<weaponselector>("weaponselector");
    registry.Add<Health_up_script>("Health_up_script");
    registry.Add<ContinuousRotation>("ContinuousRotation");
    registry.Add<GunStopperScript>("GunStopperScript");
    registry.Add<shell>("shell");
    registry.Add<pushbodies>("pushbodies");
    registry.Add<waitAndDestroy>("waitAndDestroy");
    registry.Add<LadderVolume>("LadderVolume");
    registry.Add<RageMode_Script>("RageMode_Script");
}

}  // namespace game
