#include "game/opponents/look_at_chest_and_object_script.h"

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/opponents/bullet_script.h"

namespace game {

void LookAtChestAndObjectScript::RangeValues::Fields(eng::FieldList& f) {
    f("Min", Min);
    f("Max", Max);
}

void LookAtChestAndObjectScript::Offsets::Fields(eng::FieldList& f) {
    f("Values", Values);
}

void LookAtChestAndObjectScript::Fields(eng::FieldList& f) {
    f("Target", Target);
    f("chest", chest);
    f("ChesOffsets", ChesOffsets);
    f("StartLookAt", StartLookAt);
    f("CutSceneBullet", CutSceneBullet).Required();
    f("BulletSpawnPoint", BulletSpawnPoint).Required();
    f("Muzzle", Muzzle);
    f("Inaccuracy", Inaccuracy);
    f("FiringDelay", FiringDelay);  // s
    f("fireRate", fireRate).Min(0, eng::exclusive).Unit("s");
    f("EnableAutomatic", EnableAutomatic);
    f("CanFire", CanFire);
}

void LookAtChestAndObjectScript::Start() {
    anim_ = object().GetComponent<eng::Animator>();
    // A chest assigned in the scene stays in use when no bone of this name is found.
    if (eng::Transform* bone = transform().Find(kChestBone)) chest = bone;
    if (anim_) anim_->SetBool("Fire", EnableAutomatic);
}

void LookAtChestAndObjectScript::Update() {
    const double now = world().clock().time();
    // After a shot at 2.0 s with a fireRate of 0.4, the next one comes on the first frame past 2.4
    // s. The interval runs from the start of a shot, so the wait inside SingleFire doesn't
    // lengthen it.
    if (!CanFire || now <= lastFireTime_ + fireRate) return;
    Run(SingleFire());
    lastFireTime_ = now;
}

void LookAtChestAndObjectScript::LateUpdate() {
    if (!StartLookAt || !Target) return;
    const eng::Vec3 target = Target->position();
    if (chest) {
        chest->LookAt(target);
        // LookAt overwrites the rotation, so the offset has to be applied after it on each frame;
        // multiplied on the right, it turns the chest about its own axes.
        chest->SetRotation(chest->rotation() * eng::Euler(ChesOffsets.Values));
    }
    eng::Vec3 direction = target - transform().position();
    if (glm::length(direction) > 0.0f) direction = glm::normalize(direction);
    // Dropping the height keeps the body upright when the target stands higher or lower.
    direction.y = 0.0f;
    const eng::Quat look = eng::LookRotation(direction);
    // The turn covers a fraction of the remaining angle: at 0.02 s per frame that is 5 × 0.02 =
    // 0.1, so it slows as it nears the target.
    transform().SetRotation(eng::Slerp(transform().rotation(), look, 5.0f * world().clock().deltaTime()));
}

eng::Sequence LookAtChestAndObjectScript::SingleFire() {
    if (!Target || !BulletSpawnPoint || !CutSceneBullet) {
        if (!warnedIncomplete_) {
            warnedIncomplete_ = true;
            eng::LogWarning("LookAtChestAndObjectScript: " + object().Path() +
                            " needs Target, BulletSpawnPoint and CutSceneBullet to shoot; it holds fire");
        }
        co_return;
    }
    eng::Rng& rng = world().rng();
    BulletSpawnPoint->LookAt(Target->position());
    const float a = rng.Range(Inaccuracy.Min, Inaccuracy.Max);
    const float b = rng.Range(Inaccuracy.Min, Inaccuracy.Max);
    fireRotation_ = eng::LookRotation(Spread(BulletSpawnPoint->forward(), a, b));
    eng::SceneObject& bullet = eng::Spawn(*CutSceneBullet, BulletSpawnPoint->position(), fireRotation_);
    if (auto* flight = bullet.GetComponent<BulletScript>()) flight->Shooter = &object();
    if (Muzzle) Muzzle->SetActive(true);
    co_await eng::Wait(rng.Range(FiringDelay.Min, FiringDelay.Max));
    co_await eng::NextFrame();
}

}  // namespace game
