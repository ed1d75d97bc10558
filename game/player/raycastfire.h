#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/image.h"
#include "game/combat/bulletinfo.h"

namespace game {

// Hit resolution on the player's look camera. Each firebullet() casts one spread ray and deals its
// damage to what it hit, whose own component decides what that means (enemies and civilians die;
// the mission may hand the kill to the bullet-time bullet); a headshot is announced, bodies are
// pushed, a tracer runs from the muzzle and a surface effect sticks to the hit. Every frame an
// unspread ray colours the cross-hair over enemies and, with auto-fire on, asks the drawn gun to
// shoot.
class raycastfire : public eng::Component {
  public:
    // Layers fixed by number in the project's layer set-up.
    static constexpr int kShotAbsorbingLayer = 24;  // takes the shot silently
    static constexpr int kNoTracerLayer = 14;       // no generic tracer
    static constexpr float kMeleeReach = 3.0f;      // m
    static constexpr float kMeleeDamage = 1000.0f;  // hit points
    static constexpr float kMeleeForce = 5000.0f;   // N

    // A shot's ray struck a collider tagged "Headshot"; the HUD shows its banner.
    static inline eng::Event<> Headshot;

    std::vector<eng::Ref<eng::Image>> CrossHairImages;  // recoloured together
    eng::Color OnEnemy{1.0f, 0.0f, 0.0f, 1.0f};
    eng::Color OnClearColor{1.0f};
    eng::Ref<eng::SceneObject> EnemyCrossHair;
    eng::Ref<eng::Animator> crossHair;      // bool "isFire"
    float force = 500;                      // N, push on a hit body
    float damage = 50;                      // hit points the current gun deals per ray
    float range = 100;                      // m
    int mask = -1;                          // bit per layer the rays can hit
    int projectilecount = 1;                // rays per fire()
    float inaccuracy = 0.1f;                // spread: each of up and right within [-inaccuracy, inaccuracy]
    eng::Ref<eng::SceneObject> lineprefab;  // tracer template (a two-point line)
    eng::Ref<eng::Transform> currentmuzzle;
    eng::Ref<eng::SceneObject> impactnormal;
    eng::Ref<eng::SceneObject> impactconcrete;
    eng::Ref<eng::SceneObject> impactwood;
    eng::Ref<eng::SceneObject> impactblood;
    eng::Ref<eng::SceneObject> impactwater;
    eng::Ref<eng::SceneObject> impactmetal;
    eng::Ref<eng::SceneObject> impactglass;
    eng::Ref<eng::SceneObject> impactnodecal;
    bool isAutoFire = false;
    bool startFire = false;         // this frame's auto-fire request, read by the drawn gun
    bool isFireBtnPressed = false;  // written by the drawn gun
    bool onEnemy = false;  // run-time: this frame's unspread ray rests on an enemy (read by the look)
    eng::Ref<eng::Transform> Position;       // spawn point of the bullet-time bullet
    eng::Ref<eng::SceneObject> slomoBullet;  // bullet-time bullet template

    void Awake() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;

    void firebullet();
    void fire();
    void fireMelee();
    void SetCrossHairColor(const eng::Color& color);
    void AutoFireToggleButton() {}
    void UpdateUI() {}

    // The impact template for a surface tag; null for a tag that gets none.
    eng::SceneObject* ImpactFor(std::string_view tag) const;
    // The bullet-time bullet from Position at the struck object, which it kills on arrival.
    // False, with a line, when the gun has no spawn point or no bullet template.
    bool SpawnSlowMotionBullet(eng::SceneObject& target);

  private:
    bool Cast(const eng::Vec3& direction, float length, eng::RaycastHit& hit) const;
    eng::Vec3 SpreadDirection(float spread);
    // Deals the hit to the struck object; its components decide what it means.
    void Strike(const eng::RaycastHit& hit, DamageKind kind, float amount, const eng::Vec3& direction);
    void DrawTracer(const eng::Vec3& hitPoint);
    void SpawnImpact(const eng::RaycastHit& hit);
    bool OverEnemy(const eng::SceneObject& object) const;
};

}  // namespace game
