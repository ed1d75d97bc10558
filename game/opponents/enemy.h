#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "game/combat/bulletinfo.h"
#include "game/opponents/humanoid_rig.h"

namespace game {

// A humanoid opponent: heads for its Target over the navigation mesh, stops within StopDistance
// and lets its marksman shoot; one hit of the player's on its "Enemy" collider kills it, it falls
// as a ragdoll, announces its death and is removed ten seconds later. The spawner configures
// behaviour, StopDistance and Target.
class Enemy : public eng::Component {
  public:
    // The names are content and don't describe the movement: MoveRandomly walks to the target and
    // RunAway runs to it.
    enum class Behaviour { StandIdle = 0, MoveRandomly = 1, RunAway = 2, WalkTowardsTarget = 3 };

    static constexpr float kRemoveAfterDeath = 10.0f;  // s of game time

    // Once per death, before the body is left to its timer; the mission counts it.
    static inline eng::Event<Enemy&> Died;

    HumanoidRig rig;  // animator, bodies, main collider, navigation agent

    Behaviour behaviour = Behaviour::StandIdle;
    float WalkSpeed = 1.6f;     // m/s, >= 0
    float RunSpeed = 4.5f;      // m/s, >= 0
    float StopDistance = 5.0f;  // m, > 0: stops and shoots this near (3D) to its point
    eng::Ref<eng::Transform> Target;
    std::string DeathSound;  // a clip of content/audio; "" plays nothing
    bool Reached = false;
    bool GotRandomPoint = false;
    bool IsDead = false;
    eng::Vec3 point{0.0f};  // the current destination; zero means none

    void Fields(eng::FieldList& f) override;
    void Awake() override;
    void Update() override;

    void Movement(eng::Vec3 destination);
    // A second call on a dead agent does nothing: one death is one kill.
    void Die();
    // The "Damage" message: the player's hits on a collider tagged "Enemy" (HumanoidRig::TakeHit).
    void Damage(bulletinfo hit);
    void RagDollToggle(bool on);
    void StartShooting();
    void StopShooting();
    void StartRidding();

  private:
    bool warnedNoTarget_ = false;
};

inline std::span<const std::string_view> EnumNames(Enemy::Behaviour) {
    static constexpr std::array<std::string_view, 4> kNames{"StandIdle", "MoveRandomly", "RunAway",
                                                            "WalkTowardsTarget"};
    return kNames;
}

}  // namespace game
