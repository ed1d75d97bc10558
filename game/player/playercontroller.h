#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_player.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/physics/character_mover.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/bulletinfo.h"

namespace game {

class playerrotate;
class weaponselector;

// The first-person player on the rig's root object: turns the sticks into walking, running,
// crouching, jumping, ladder climbing and falling, keeps the camera at crouch or standing height,
// drives the weapon and head animators, plays the movement sounds, and owns health: regeneration,
// fall damage, the HUD read-out, the "Damage" message and death, which it announces (the HUD
// opens the failed dialog; the dead-player camera fails the mission).
class playercontroller : public eng::Component {
  public:
    bool respondstoInput = true;
    eng::Ref<eng::Transform> mycamera;   // only its yaw is read
    eng::Ref<eng::Transform> reference;  // made at creation: the movement basis
    float jumpHeight = 2.0f;             // m/s at take-off
    float jumpinterval = 1.5f;           // s after the last airborne frame
    float nextjump = 1.2f;               // scene time before which no jump is taken
    float maxhitpoints = 1000.0f;
    float hitpoints = 1000.0f;
    float regen = 100.0f;                 // hit points per second below full
    eng::Ref<eng::Text> healthtext;       // optional
    std::vector<std::string> hurtsounds;  // the first is never played
    eng::Ref<eng::Animator> damageScreen;
    float gravity = 20.0f;  // m/s²
    float speed = 0.0f;
    float normalspeed = 4.0f, runspeed = 8.0f, crouchspeed = 1.0f;  // m/s
    float crouchHeight = 1.0f, normalHeight = 2.0f;                 // m
    bool crouching = false;
    float camerahighposition = 1.75f, cameralowposition = 0.9f;  // m, the camera's local height
    float cameranextposition = 0.0f;
    float cameranewpositionY = 0.0f;
    eng::Vec3 cameranewposition{0.0f};
    float dampTime = 2.0f;  // s, of the animators' "speed"
    eng::Vec3 forward{0.0f}, right{0.0f};
    eng::Vec3 moveDirection{0.0f};  // m/s
    eng::Vec3 targetDirection{0.0f}, targetVelocity{0.0f};
    eng::Vec3 localvelocity{0.0f};
    bool climbladder = false, canclimb = true;
    eng::Vec3 ladderposition{0.0f}, ladderforward{0.0f, 0.0f, 1.0f}, climbdirection{0.0f, 1.0f, 0.0f};
    float climbspeed = 2.0f;  // m/s
    eng::Vec3 addVector{0.0f};
    bool running = false;
    bool canrun = true, canrun2 = true;
    bool isRun = false;
    eng::Ref<eng::AudioPlayer> myAudioSource;   // movement loops
    eng::Ref<eng::AudioPlayer> myAudioSource2;  // one-shots
    std::string walkloop, runloop, crouchloop, climbloop, jumpclip, landclip;
    float falldamage = 0.0f;  // hit points per airborne second, halved
    float airTime = 0.0f;
    float falltreshold = 2.0f;  // s
    bool prevGrounded = false;
    eng::Ref<eng::SceneObject> Deadplayer_CAM;  // template
    eng::Ref<eng::Transform> Deadplayer_CAM_POS;
    eng::Ref<eng::Transform> weaponroot, head;
    eng::Ref<eng::Animator> weaponanimator, headanimator;
    int mask = -1;  // layers that block standing up
    eng::Ref<eng::CharacterMover> controller;
    eng::Ref<playerrotate> rotatescript;
    eng::Ref<weaponselector> inventory;
    float nextcheck = 0.0f;
    eng::Ref<eng::Image> healthBar;
    std::vector<eng::Ref<eng::SceneObject>> insulinTutorial;
    eng::Ref<eng::SceneObject> reloadingTM, lowAmmoTM;
    eng::Ref<eng::Animator> crossHair;
    bool InCar = false;

    // Once, when the hit points run out.
    static inline eng::Event<> Died;

    // Height of the ray that decides whether there is room to stand.
    static constexpr float kHeadRoom = 2.2f;  // m

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;

    // Every kind of hit hurts the player by its amount; death follows in the next Update.
    void Damage(bulletinfo info);
    void crouchcheck();
    void IsLowAmmo(bool toSet);
    void IsReloading(bool toSet);
    void ToSetRun(bool) {}

  private:
    void Climb(float v);
    void Walk(float h, float v, bool grounded);
    void ChooseSpeed();
    void Footsteps();
    void Die();
    void TakeOffAndLanding(bool grounded);
    void ShowHealth();
    void PlayMovementLoop(const std::string& clip);
    void PauseMovement();
    bool MovementPlaying() const { return myAudioSource && myAudioSource->isPlaying(); }
    void SetOnAnimators(const char* name, bool value);
    float SceneTime() const;
    float MoveRatio() const { return speed != 0.0f ? glm::length(localvelocity) / speed : 0.0f; }

    bool dead_ = false;
};

}  // namespace game
