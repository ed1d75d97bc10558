#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "game/combat/bulletinfo.h"

namespace game {

// An enemy bullet: flies straight along its forward axis, testing the stretch it is about to
// cover with one ray per frame, so even at 1000 m/s it stops at the first surface. A hit on an
// object tagged hitEffectTag deals data to the hit collider's object (the "Damage" message); a
// hit on an untagged one leaves missEffect stuck to it. The bullet is gone maxLifeTime seconds after
// it was fired, or timeToDestroyAfterHitting after a hit.
class BulletScript : public eng::Component {
  public:
    float speed = 1000.0f;     // m/s, >= 0
    int layerMask = 0;         // bit per layer the flight ray tests; the template sets it
    float maxLifeTime = 3.0f;  // s of game time
    bulletinfo data;
    float damage = 16.0f;                  // hit points, copied into data at creation
    float bulletForce = 100.0f;            // N·s given to the hit body
    eng::Ref<eng::SceneObject> hitEffect;  // optional template
    float hitEffectDestroyTime = 1.0f;     // s
    std::string hitEffectTag = "HitBox";
    eng::Ref<eng::SceneObject> missEffect;   // optional template, left on "Untagged" surfaces
    float timeToDestroyAfterHitting = 0.5f;  // s

    void Fields(eng::FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    bool hasHit() const { return hitObject_ != nullptr; }

  private:
    void FlightStep();
    eng::Sequence Lifetime();
    eng::Sequence DamageSequence();

    // The hit that stopped the bullet, held as handles: the scene may change before the push.
    eng::RaycastHit hit_;
    eng::Ref<eng::SceneObject> hitObject_;    // the hit body's object, else the collider's
    eng::Ref<eng::SceneObject> hitCollider_;  // the hit collider's own object
    eng::Ref<eng::RigidBody> hitBody_;
    bool warnedNoPhysics_ = false;
};

}  // namespace game
