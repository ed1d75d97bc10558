#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_player.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace game {

class camerarotate;
class playercontroller;
class raycastfire;
class weaponselector;

// One gun of the player's rig. While its object is active it reads the fire, aim, reload, grenade
// and melee controls, poses the model, eases both fields of view, fires through the camera's
// raycastfire and counts its clip. The rate of fire is the fire clip: a gun fires again only once
// that clip has finished, so content sets it by the clip's length over fireAnimSpeed.
class genericShooter : public eng::Component {
  public:
    eng::Ref<eng::Transform> NormalPos;  // pose when held normally (local position and angles)
    eng::Ref<eng::Transform> AimPos;     // pose when aiming
    eng::Vec3 retractPos{0.0f};          // local position when pulled down (grenade, melee)
    eng::Vec3 runposition{0.0f};         // local position while running, for guns without a run clip
    float runXrotation = 20;             // degrees, local Euler x while running without a run clip
    float runYrotation = 0;              // degrees
    eng::Vec3 wantedrotation{0.0f};      // degrees, target local Euler angles while running
    float speed = 1;                     // pose speed, units/s
    bool ISSniper = false;
    std::vector<eng::Ref<eng::SceneObject>> Scope;  // scope overlay; only the first is used
    float aimFOV = 45;                         // degrees, main camera while aiming; the zoom slider writes it
    float normalFOV = 65;                      // degrees
    float weaponaimFOV = 20;                   // degrees, weapon camera while aiming
    float weaponnormalFOV = 32;                // degrees
    float nextField = 0;                       // current target of the main camera's field of view
    float weaponnextfield = 0;                 // current target of the weapon camera's
    eng::Ref<eng::AudioPlayer> myAudioSource;  // ready, reload and empty sounds
    eng::Ref<eng::AudioPlayer> fireAudioSource;  // the shot
    std::string emptySound;
    std::string fireSound;
    std::string readySound;
    std::string reloadSound;
    int projectilecount = 1;   // rays per shot, >= 1
    float inaccuracy = 0.02f;  // current spread, copied to hit resolution every frame
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float force = 500;  // N, push on hit bodies
    float damage = 50;  // handed to hit resolution
    float range = 100;  // m, ray length
    float recoil = 0;   // follows the pose; nothing reads it
    float recoilAim = 1;
    float recoilNormal = 5;
    bool isDemRun = false;  // the run clip has been cross-faded in
    std::string fireAnim;
    std::string reloadAnim;
    std::string readyAnim;
    std::string runAnim;  // optional
    std::string idleAnim;
    std::string hideAnim;
    float fireAnimSpeed = 1.1f;        // playback rate of the fire clip, > 0
    eng::Ref<eng::SceneObject> shell;  // template of the spent case
    eng::Ref<eng::Transform> shellPos;
    float shellejectdelay = 0;             // s from shot to case ejection
    int ammobag = 200;                     // reserve rounds
    int currentammo = 20;                  // rounds in the clip; the scene's value is the clip size
    int clipSize = 20;                     // taken from currentammo at start
    eng::Ref<eng::Transform> muzzle;       // muzzle flash
    eng::Ref<eng::Transform> muzzlesmoke;  // smoke emitter; the bullet-time bullet starts here
    eng::Ref<eng::Transform> clipShell;    // optional magazine model
    eng::Ref<eng::Camera> weaponcamera;
    eng::Ref<eng::Transform> recoilCamera;
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool retract = false;
    bool isreloading = false;
    eng::Ref<eng::Transform> grenadethrower;
    eng::Ref<eng::Transform> meleeweapon;
    bool IsMeleWeaponActive = false;
    eng::Ref<eng::Transform> rayfirer;  // carries the raycastfire (the look camera)
    eng::Ref<eng::Transform> player;    // player root
    eng::Ref<raycastfire> weaponfirer;
    eng::Ref<raycastfire> rFire;  // any in the scene, for its auto-fire state
    eng::Ref<playercontroller> playercontrol;  // on player
    eng::Ref<weaponselector> inventory;        // the player's
    eng::Ref<camerarotate> cameracontroller;   // on recoilCamera
    eng::Ref<eng::ClipPlayer> myanimation;
    float multiplier = 3;          // factor of the run-pose rotation easing
    eng::Ref<eng::Animator> head;  // arms animator, bool "isFiring"
    bool isOnceReloadVO = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;

    void fire();
    void reload();
    void ScopeSet(bool val);
    void onstart();
    void doNormal() { onstart(); }
    void doRetract();
    void pickAmmo(int inventoryAmmo) { ammobag = inventoryAmmo; }
    void DeactiveMelee();
    eng::Sequence firedelayed(float waitTime);

    // The clip count a reload leaves: the clip fills to clipSize, or to the reserve when that is
    // smaller, or to clipSize - before when the clip was below zero. The reserve is not spent.
    static int RefilledClip(int clipSize, int before, int reserve);

  private:
    eng::Sequence setreload(float length);
    eng::Sequence flashthemuzzle();
    eng::Sequence ejectshell(float wait);
    eng::Sequence setThrowGrenade();
    eng::Sequence setMelee();

    void UpdatePose(bool running, bool firePressed, bool aimHeld, bool aimAxis, float step);
    void ReleaseReloadLocks();
    void MoveModelToward(const eng::Vec3& target, float maxDelta);
    void TakePose(const eng::Transform& pose, float step);
    void ReturnFieldsToNormal();
    void SetFiring(bool value);
    bool ClipPlaying() const;
    bool AutoFireOnTarget() const;
};

}  // namespace game
