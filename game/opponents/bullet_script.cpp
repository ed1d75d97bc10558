#include "game/opponents/bullet_script.h"

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/damage.h"

namespace game {

void BulletScript::Fields(eng::FieldList& f) {
    f("speed", speed).Min(0).Unit("m/s");
    f("layerMask", layerMask);
    f("maxLifeTime", maxLifeTime).Min(0).Unit("s");
    f("damage", damage).Unit("hit points");
    f("bulletForce", bulletForce).Unit("N s");
    f("hitEffect", hitEffect);
    f("hitEffectDestroyTime", hitEffectDestroyTime).Min(0).Unit("s");
    f("hitEffectTag", hitEffectTag);
    f("missEffect", missEffect);
    f("timeToDestroyAfterHitting", timeToDestroyAfterHitting).Min(0).Unit("s");
}

void BulletScript::Validate(std::vector<std::string>& problems) const {
    // With no layer set the ray could never hit, so this is reported as a content problem.
    if (layerMask == 0)
        problems.push_back("layerMask: expected at least one layer the bullet can hit, found none");
}

void BulletScript::Awake() {
    data.damage = damage;
    data.HitingOBJ = &object();
    data.kind = DamageKind::EnemyBullet;
    FlightStep();
    Run(Lifetime());
}

void BulletScript::Update() {
    FlightStep();
}

void BulletScript::FlightStep() {
    const float step = speed * world().clock().deltaTime();
    const eng::Vec3 forward = transform().forward();
    auto* physics = world().GetService<eng::PhysicsWorld>();
    if (physics == nullptr && !warnedNoPhysics_) {
        warnedNoPhysics_ = true;
        eng::LogWarning("BulletScript: no physics world; " + object().Path() + " flies through everything");
    }
    eng::RaycastHit hit;
    // The ray covers the whole step, so a fast bullet can't jump over a thin wall: at 100 m/s and
    // 0.02 s it checks 2 m. A step of zero, as on a stopped clock, casts nothing.
    if (physics != nullptr && step > 0.0f &&
        physics->Raycast(eng::Ray{transform().position(), forward}, step, hit,
                         static_cast<std::uint32_t>(layerMask))) {
        hit_ = hit;
        // The body's object supplies the tag and becomes the parent of a mark, while the
        // collider's own object receives the damage message. They can differ when one body has
        // several colliders.
        hitObject_ = hit.bodyObject;
        hitCollider_ = hit.object;
        hitBody_ = hit.body;
        transform().SetPosition(hit.point);
        eng::LogInfo("HitPoint :- " + hitObject_->name + " " + hitObject_->tag);
        Run(DamageSequence());
        return;
    }
    transform().Translate(forward * step);
}

eng::Sequence BulletScript::Lifetime() {
    co_await eng::Wait(maxLifeTime);
    world().Destroy(&object());
}

eng::Sequence BulletScript::DamageSequence() {
    eng::LogInfo("Applying Damage");
    const eng::Vec3 point = hit_.point;
    if (hitObject_ && hitObject_->CompareTag(hitEffectTag)) {
        if (hitCollider_) {
            bulletinfo hit = data;
            hit.direction = transform().forward();
            hit.point = point;
            DealDamage(*hitCollider_, hit);
        }
        if (hitEffect) {
            eng::SceneObject& effect = eng::Spawn(*hitEffect, point, transform().rotation());
            world().Destroy(&effect, hitEffectDestroyTime);
        }
    } else if (hitObject_ && hitObject_->CompareTag("Untagged") && missEffect) {
        eng::SceneObject& mark =
            eng::Spawn(*missEffect, point, eng::FromToRotation(eng::Vec3(0, 1, 0), hit_.normal));
        mark.transform().Rotate(eng::Vec3(0.0f, static_cast<float>(world().rng().Range(-90, 90)), 0.0f));
        mark.transform().SetParent(&hitObject_->transform());
    }
    SetEnabled(false);
    co_await eng::NextFrame();
    if (hitBody_)
        hitBody_->AddForceAtPosition(transform().forward() * bulletForce, point, eng::ForceMode::Impulse);
    world().Destroy(&object(), timeToDestroyAfterHitting);
}

// Only where the template gives the bullet a collider and a body. The player's receiver is the
// one component on a HitBox object that handles the damage message.
void BulletScript::OnCollisionEnter(const eng::Collision& collision) {
    const std::string other = collision.object != nullptr ? collision.object->name : std::string();
    eng::LogInfo("OnCollisonEnter" + other);
    if (collision.object == nullptr || !collision.object->CompareTag(hitEffectTag)) return;
    if (collision.collider == nullptr) return;
    bulletinfo direct;
    direct.damage = data.damage;
    direct.kind = DamageKind::EnemyBullet;
    direct.direction = transform().forward();
    direct.point = collision.point;
    DealDamage(collision.collider->object(), direct);
}

}  // namespace game
