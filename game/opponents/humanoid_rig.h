#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/core/field_list.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/bulletinfo.h"

namespace game {

// The parts every walking humanoid (enemy agents and civilians) is built from, and what they do
// with them: walk the navigation mesh with a "Movement" pose, and fall as a ragdoll.
struct HumanoidRig {
    // Looked up on the humanoid's own object at creation.
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::RigidBody> rb;
    eng::Ref<eng::CapsuleCollider> capsuleCollider;
    eng::Ref<eng::NavAgent> agent;
    // Every body on the object and its children, the root's included, gathered at creation.
    std::vector<eng::Ref<eng::RigidBody>> Ragdoll;

    // The parts' field names, in the order the components declare them.
    void Fields(eng::FieldList& f);
    // Finds the parts on object, makes the figure kinematic (the animation drives it) and detaches
    // the object from any parent.
    void Gather(eng::SceneObject& object);
    // Every body in Ragdoll: driven by physics when on, by its transform when off.
    void ToggleRagdoll(bool on);
    // Sends the agent to (destination.x, the humanoid's own height, destination.z). The same point
    // again is not planned again: the crowd would restart its path search every frame.
    void HeadFor(eng::Vec3 destination);
    void SetSpeed(float speed);
    void SetMovement(int value);  // the animator's "Movement": 0 standing, 1 walking, 2 running
    // The first steps of a death: the agent stops and is switched off, as are the animator and
    // the main collider.
    void Collapse();
    // A hit on a humanoid that one hit kills (enemies and civilians). Only the player's hits on a
    // collider tagged `tag` count. A living victim dies of the first (`die`), unless a listener of
    // LethalHitTaken takes the kill over; then it waits for that kill and takes no second one.
    // Every such hit throws the body as a ragdoll, and the victim announces it (VictimHit).
    void TakeHit(eng::Component& victim, const bulletinfo& hit, std::string_view tag, bool dead,
                 const std::function<void()>& die);
    static constexpr float kHitThrow = 30.0f;  // m/s, the struck part's velocity change along the hit

  private:
    eng::Ref<eng::ClipPlayer> clips_;  // plays what anim picks
    eng::Vec3 requested_{0.0f};
    bool hasRequested_ = false;
    bool deathOnItsWay_ = false;
};

}  // namespace game
