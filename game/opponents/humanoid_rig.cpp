#include "game/opponents/humanoid_rig.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "game/combat/damage.h"

namespace game {

void HumanoidRig::Fields(eng::FieldList& f) {
    f("anim", anim);
    f("rb", rb);
    f("capsuleCollider", capsuleCollider);
    f("agent", agent);
    f("Ragdoll", Ragdoll);
}

void HumanoidRig::Gather(eng::SceneObject& object) {
    anim = object.GetComponent<eng::Animator>();
    rb = object.GetComponent<eng::RigidBody>();
    capsuleCollider = object.GetComponent<eng::CapsuleCollider>();
    agent = object.GetComponent<eng::NavAgent>();
    clips_ = object.GetComponent<eng::ClipPlayer>();
    Ragdoll.clear();
    for (eng::RigidBody* body : object.GetComponentsInChildren<eng::RigidBody>(true))
        Ragdoll.emplace_back(body);
    // This works on the list filled just above, so it must come after the loop.
    ToggleRagdoll(false);
    object.transform().SetParent(nullptr);
}

void HumanoidRig::ToggleRagdoll(bool on) {
    for (const auto& body : Ragdoll)
        if (body) body->isKinematic = !on;
}

void HumanoidRig::HeadFor(eng::Vec3 destination) {
    if (!agent) return;
    const eng::Vec3 flat(destination.x, agent->transform().position().y, destination.z);
    // The comparison is exact and includes the agent's own height, so a target that moves, or an
    // agent that climbs, leads to a new request.
    if (hasRequested_ && flat == requested_) return;
    // The point is remembered just when the agent accepts it, so a refused request is made again
    // on the next call.
    if (agent->SetDestination(flat)) {
        requested_ = flat;
        hasRequested_ = true;
    }
}

void HumanoidRig::SetSpeed(float speed) {
    if (agent) agent->speed = speed;
}

void HumanoidRig::SetMovement(int value) {
    if (anim) anim->SetInteger("Movement", value);
}

void HumanoidRig::Collapse() {
    // The agent is stopped while it is still enabled, and one that is already off is left alone.
    if (agent && agent->enabled()) {
        agent->Stop();
        agent->SetEnabled(false);
    }
    // The animator picks clips on the object's clip player: both stop, or the clips would keep
    // posing the limbs the ragdoll now moves.
    if (anim) anim->SetEnabled(false);
    if (clips_) clips_->SetEnabled(false);
    if (capsuleCollider) capsuleCollider->SetEnabled(false);
}

void HumanoidRig::TakeHit(eng::Component& victim, const bulletinfo& hit, std::string_view tag, bool dead,
                          const std::function<void()>& die) {
    if (!IsPlayersHit(hit.kind) || !hit.struck || !hit.struck->CompareTag(tag)) return;
    HitOutcome outcome = HitOutcome::Hurt;
    if (!dead && !deathOnItsWay_) {
        LethalHit lethal{hit, victim};
        LethalHitTaken.Invoke(lethal);
        deathOnItsWay_ = lethal.deferred;
        outcome = lethal.deferred ? HitOutcome::KillOnItsWay : HitOutcome::Killed;
        if (!lethal.deferred) die();
    }
    ToggleRagdoll(true);
    if (auto* body = hit.struck->GetComponent<eng::RigidBody>())
        body->AddForceAtPosition(kHitThrow * hit.direction, hit.point, eng::ForceMode::VelocityChange);
    VictimHit.Invoke(hit, victim, outcome);
}

}  // namespace game
