#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "game/combat/bulletinfo.h"
#include "game/opponents/humanoid_rig.h"

namespace eng {
class NavAgent;
}

namespace game {

// A bystander who wanders between random reachable points near where it stands. Shooting one
// kills it: it falls as a ragdoll and announces its death, which fails the mission two seconds of
// game time later.
class Civilians : public eng::Component {
  public:
    // Every behaviour wanders; the behaviour picks only the speed and the pose.
    enum class Behaviour { StandIdle = 0, MoveRandomly = 1, RunAway = 2 };

    static constexpr float kArrivedDistance = 2.0f;  // m, 3D
    static constexpr float kFailAfterDeath = 2.0f;   // s of game time

    // Once per death; the mission fails on it. Returns nothing: nobody listening is logged.
    static inline eng::Event<Civilians&> Died;

    HumanoidRig rig;  // animator, bodies, main collider, navigation agent

    Behaviour behaviour = Behaviour::MoveRandomly;
    float WalkSpeed = 1.4f;  // m/s, >= 0
    float RunSpeed = 4.0f;   // m/s, >= 0
    float Radius = 10.0f;    // m, >= 0: how far from itself it looks for the next point
    std::string DeathSound;  // a clip of content/audio; "" plays nothing
    bool Reached = false;
    bool GotRandomPoint = false;
    bool IsDead = false;
    eng::Vec3 point{0.0f};  // the current destination; zero means none
    // Random points tried per frame before giving up until the next one: a civilian boxed in with
    // nowhere reachable stands instead of searching forever.
    int PointDrawsPerFrame = 8;  // >= 1

    void Fields(eng::FieldList& f) override;
    void Awake() override;
    void Update() override;

    // A second call on a dead civilian does nothing: one death starts one failure.
    void Die();
    // The "Damage" message: the player's hits on a collider tagged "Civilians" (HumanoidRig::TakeHit).
    void Damage(bulletinfo hit);
    void RagDollToggle(bool on);
    // A reachable point near origin at origin's own height, or zero when none of this frame's
    // draws was reachable.
    eng::Vec3 GetRandomPoint(const eng::Transform& origin);
    bool GetValidPath(const eng::NavAgent& agent, eng::Vec3 target) const;
    void Movement(eng::Vec3 destination);
};

inline std::span<const std::string_view> EnumNames(Civilians::Behaviour) {
    static constexpr std::array<std::string_view, 3> kNames{"StandIdle", "MoveRandomly", "RunAway"};
    return kNames;
}

}  // namespace game
