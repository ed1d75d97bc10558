#include "game/opponents/humanoid_rig.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "engine/math/numbers.h"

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
    // A target on the move (the player) would ask for a new path every frame: only a real move
    // does.
    if (hasRequested_ && eng::Distance(flat, requested_) < kReplanDistance) return;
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

}  // namespace game
