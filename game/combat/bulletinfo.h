#pragma once

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

// What dealt a hit. The victim decides what each kind means to it.
enum class DamageKind { GunRay, ShotgunPellet, Melee, EnemyBullet, Fall };

// The player's own weapons: what an enemy or a civilian dies of.
constexpr bool IsPlayersHit(DamageKind kind) {
    return kind == DamageKind::GunRay || kind == DamageKind::ShotgunPellet || kind == DamageKind::Melee;
}
// A shot from a gun's muzzle, which the bullet-time bullet can carry on.
constexpr bool IsGunShot(DamageKind kind) {
    return kind == DamageKind::GunRay || kind == DamageKind::ShotgunPellet;
}

// The damage record that travels by value with the "Damage" message: every hit (a gun's ray or
// pellet, a melee blow, an enemy bullet, a fall) reaches its victim as one of these.
struct bulletinfo {
    float damage = 0;                      // hit points to subtract
    eng::Ref<eng::SceneObject> HitingOBJ;  // what the damage came from; may be empty
    DamageKind kind = DamageKind::EnemyBullet;
    eng::Vec3 direction{0.0f};          // unit direction of travel; zero when it has none (a fall)
    eng::Vec3 point{0.0f};              // where it struck, in world space
    eng::Ref<eng::SceneObject> struck;  // the object it struck (a collider's); may be empty
};

}  // namespace game
