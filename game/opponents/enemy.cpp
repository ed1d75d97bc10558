#include "game/opponents/enemy.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/opponents/look_at_chest_and_object_script.h"
#include "game/session/sound_manager_script.h"

namespace game {

void Enemy::Fields(eng::FieldList& f) {
    rig.Fields(f);
    f("behaviour", behaviour);
    f("WalkSpeed", WalkSpeed).Min(0).Unit("m/s");
    f("RunSpeed", RunSpeed).Min(0).Unit("m/s");
    f("StopDistance", StopDistance).Min(0, eng::exclusive).Unit("m");
    f("Target", Target);
    f("DeathSound", DeathSound);
    f("Reached", Reached);
    f("GotRandomPoint", GotRandomPoint);
    f("IsDead", IsDead);
    f("point", point);
    f.Message("Damage", this, &Enemy::Damage);
}

void Enemy::Awake() {
    rig.Gather(object());
}

void Enemy::Update() {
    if (behaviour == Behaviour::WalkTowardsTarget && !IsDead) {
        if (Target) {
            Movement(Target->position());
        } else if (!warnedNoTarget_) {
            warnedNoTarget_ = true;
            eng::LogWarning("Enemy: " + object().Path() + " walks towards its target but has no Target");
        }
    }
    if (behaviour == Behaviour::StandIdle) return;
    // While GotRandomPoint is false the point is copied from Target each frame, so a moving target
    // is followed. With the flag set, the last point holds until arrival clears it.
    if (!GotRandomPoint && !IsDead && Target) point = Target->position();
    if (point != eng::Vec3(0.0f) && !Reached && !IsDead) Movement(point);
}

void Enemy::Movement(eng::Vec3 destination) {
    const float distance = glm::length(destination - transform().position());
    rig.HeadFor(destination);
    switch (behaviour) {
        case Behaviour::MoveRandomly:
        case Behaviour::WalkTowardsTarget:
            rig.SetSpeed(WalkSpeed);
            rig.SetMovement(1);
            break;
        case Behaviour::RunAway:
            rig.SetSpeed(RunSpeed);
            rig.SetMovement(2);
            break;
        case Behaviour::StandIdle:
            rig.SetMovement(0);
            point = eng::Vec3(0.0f);
            break;
    }
    // This has to follow the switch, which has just set a moving speed and pose. At 4.9 m with a
    // StopDistance of 5 m the speed goes to WalkSpeed and back to 0 within the same call, so the
    // agent stands; once the target is farther off, the next call walks again.
    if (distance <= StopDistance) {
        // It stops because its speed is 0; the destination stays.
        rig.SetMovement(0);
        rig.SetSpeed(0.0f);
        point = eng::Vec3(0.0f);
        GotRandomPoint = false;
        StartShooting();
    }
}

void Enemy::Die() {
    if (IsDead) return;
    IsDead = true;
    rig.Collapse();
    RagDollToggle(true);
    if (rig.rb) {
        rig.rb->SetConstraints(eng::Freeze::None);
        rig.rb->isKinematic = true;
    }
    Died.Invoke(*this);
    if (SoundManagerScript::I) SoundManagerScript::I->PlaySoundOnce(DeathSound);
    StopShooting();
    world().Destroy(&object(), kRemoveAfterDeath);
}

void Enemy::Damage(bulletinfo hit) {
    rig.TakeHit(*this, hit, "Enemy", IsDead, [this] { Die(); });
}

void Enemy::RagDollToggle(bool on) {
    rig.ToggleRagdoll(on);
}

// Movement calls this on each frame spent within StopDistance, so a changed Target reaches the
// marksman too. An enemy without a marksman just stands there.
void Enemy::StartShooting() {
    auto* marksman = object().GetComponent<LookAtChestAndObjectScript>();
    if (marksman == nullptr) return;
    marksman->Target = Target;
    marksman->SetEnabled(true);
}

void Enemy::StopShooting() {
    auto* marksman = object().GetComponent<LookAtChestAndObjectScript>();
    if (marksman == nullptr) return;
    marksman->Target = Target;
    marksman->SetEnabled(false);
}

// Switching this component off ends Update's steering, and switching the agent off keeps
// navigation from moving a seated rider.
void Enemy::StartRidding() {
    rig.SetMovement(0);
    if (rig.anim) rig.anim->SetBool("Bikeer", true);
    SetEnabled(false);
    if (rig.agent) rig.agent->SetEnabled(false);
}

}  // namespace game
