#pragma once

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

// An enemy's marksman: while enabled it fires a copy of CutSceneBullet at Target every fireRate
// seconds of game time, spread per axis by Inaccuracy, and (with StartLookAt) turns the body and
// the chest bone towards Target. The mission controller and the agent switch it on and off.
class LookAtChestAndObjectScript : public eng::Component {
  public:
    struct RangeValues {
        float Min = 0.0f;
        float Max = 0.0f;
        RangeValues() = default;
        RangeValues(float min, float max) : Min(min), Max(max) {}
        void Fields(eng::FieldList& f);
    };
    struct Offsets {
        eng::Vec3 Values{0.0f};  // Euler angles, degrees
        void Fields(eng::FieldList& f);
    };

    static constexpr const char* kChestBone = "Chest";  // the humanoid rig's chest, found at start

    eng::Ref<eng::Transform> Target;
    eng::Ref<eng::Transform> chest;
    Offsets ChesOffsets;
    bool StartLookAt = false;
    eng::Ref<eng::SceneObject> CutSceneBullet;  // template carrying BulletScript
    eng::Ref<eng::Transform> BulletSpawnPoint;
    eng::Ref<eng::SceneObject> Muzzle;  // activated on every shot
    RangeValues Inaccuracy{0.8f, 1.2f};
    RangeValues FiringDelay{0.2f, 0.8f};  // s
    float fireRate = 0.4f;                // s between shots, > 0
    bool EnableAutomatic = false;         // the animator's "Fire"
    bool CanFire = false;

    void Fields(eng::FieldList& f) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // One shot; only the per-frame update starts it.
    eng::Sequence SingleFire();
    // The spread applied to an aim: x and y scaled by two independent draws of Inaccuracy.
    static eng::Vec3 Spread(eng::Vec3 forward, float a, float b) {
        return {forward.x * a, forward.y * b, forward.z};
    }

    eng::Quat fireRotation() const { return fireRotation_; }

  private:
    eng::Ref<eng::Animator> anim_;
    double lastFireTime_ = 0.0;
    eng::Quat fireRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool warnedIncomplete_ = false;
};

}  // namespace game
